#include "roster/field_bytes.h"

#include "roster/slot_codec.h"

namespace varnok {
namespace {

// What the codec makes of a slot when only row holds a value, the rest being empty records.
template <typename Store>
SlotImage encodedWith(Store store) {
    SlotRecords records;
    store(records);
    SlotImage image;
    image.fill(0xA5);
    encodeSlot(records.pilot, records.wingmen, image);
    return image;
}

// Values of row far enough apart that every byte of its field takes two values among them: the
// empty name and two of the longest; the ends and the middle of a range; three labels.
std::vector<SlotImage> imagesOfRow(const FieldRow& row) {
    std::vector<SlotImage> images;
    auto storeText = [&](std::string text) {
        images.push_back(encodedWith([&](SlotRecords& r) { row.storeText(r.pilot, r.wingmen, text); }));
    };
    auto storeNumber = [&](long value) {
        images.push_back(encodedWith([&](SlotRecords& r) { row.storeNumber(r.pilot, r.wingmen, value); }));
    };
    switch (row.kind) {
    case FieldKind::text:
        storeText("");
        storeText(std::string(row.longest, 'x'));
        storeText(std::string(row.longest, 'y'));
        break;
    case FieldKind::number:
        storeNumber(row.fileRange.low);
        storeNumber(row.fileRange.high);
        storeNumber((row.fileRange.low + row.fileRange.high) / 2);
        break;
    case FieldKind::label:
        for (std::size_t code : {std::size_t{0}, row.labels.size() / 2, row.labels.size() - 1})
            storeText(std::string(row.labels[code]));
        break;
    }
    return images;
}

} // namespace

std::vector<int> fieldOffsets(const FieldRow& row) {
    const std::vector<SlotImage> images = imagesOfRow(row);
    std::vector<int> offsets;
    for (std::size_t at = 0; at < images.front().size(); ++at)
        for (const SlotImage& image : images)
            if (image[at] != images.front()[at]) {
                offsets.push_back(static_cast<int>(at));
                break;
            }
    return offsets;
}

} // namespace varnok
