#pragma once
// The row of each command, each defined in the command's own file (list_command.cpp, ...).
#include "commands/command_rows.h"

namespace varnok {

extern const CommandRow LIST_COMMAND;
extern const CommandRow SHOW_COMMAND;
extern const CommandRow DUMP_COMMAND;
extern const CommandRow APPLY_COMMAND;
extern const CommandRow SET_COMMAND;
extern const CommandRow DIFF_COMMAND;
extern const CommandRow RESTORE_COMMAND;
extern const CommandRow BACKUPS_COMMAND;
extern const CommandRow FOLDERS_COMMAND;
extern const CommandRow KEYS_COMMAND;
extern const CommandRow SCHEMA_COMMAND;
extern const CommandRow HELP_COMMAND;
extern const CommandRow BACKUPS_LISTING_COMMAND;

}  // namespace varnok
