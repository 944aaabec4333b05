# Writes the man page PAGE to OUTPUT with the release's DATE and VERSION in its .TH line, where the
# source has an empty date and the bare program name, so that a release changes them in one place
# (the changelog).
#   cmake -DPAGE=... -DOUTPUT=... -DDATE=YYYY-MM-DD -DVERSION=... -P stamp_man_page.cmake
file(READ "${PAGE}" text)
string(REGEX MATCH "\n?\\.TH [^\n]*" th "${text}")
if(NOT th)
  message(FATAL_ERROR "${PAGE} has no .TH line")
endif()
string(REGEX REPLACE "^(\n?\\.TH [^ ]+ [^ ]+) \"[^\"]*\" \"[^\"]*\"" "\\1 \"${DATE}\" \"varnok-roster ${VERSION}\""
       stamped "${th}")
string(REPLACE "${th}" "${stamped}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
