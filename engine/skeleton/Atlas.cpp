// Depends on: the log.
#include "engine/skeleton/Atlas.h"

#include <charconv>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Parses texture atlas text into pages and regions and converts a region's pixel rectangle into
// texture coordinates. The reader consumes the text line by line, holding one open page and one
// open region until a later line or the end of the text closes them. A line's role follows from
// its position and from whether it contains a colon. The first failure stops the loop, and its
// message is logged and returned in place of an atlas.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits "a, b, c" into at most `count` trimmed integers; false unless exactly `count` parse.
bool parseInts(std::string_view text, int* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = text.find(',');
        // Without a comma, find gives npos and substr takes the whole rest. Trimming matters
        // because from_chars does not skip leading spaces.
        const std::string_view part = trim(text.substr(0, comma));
        const char* end = part.data() + part.size();
        const auto [ptr, error] = std::from_chars(part.data(), end, out[i]);
        // Stopping before the end of the part means trailing characters, so "12px" is rejected.
        // Numbers parsed before a failure have already been written to out.
        if (error != std::errc() || ptr != end || part.empty()) return false;
        // The last number must be the one without a comma. For a count of 2, "4" stops at 1 of 2
        // and fails, while "4, 5, 6" uses up the loop and fails below.
        if (comma == std::string_view::npos) return i + 1 == count;
        text.remove_prefix(comma + 1);
    }
    return false;
}

// Serves a single read: the text view shrinks as lines are taken and the finished atlas is moved
// out. It holds only views, so the text and file name must outlive it.
class AtlasReader {
public:
    AtlasReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    std::optional<Atlas> read(std::string* error);

private:
    // Returns false so that callers can report and give up in one statement. The line number is
    // that of the last line taken, so a region without a size is reported where it was closed, not
    // at its name.
    bool fail(const std::string& what) {
        error_ = formatString("%.*s: line %zu: %s", static_cast<int>(fileName_.size()), fileName_.data(),
                              lineNumber_, what.c_str());
        return false;
    }
    bool nextLine(std::string_view& line);
    bool pageEntry(AtlasPage& page, std::string_view key, std::string_view value);
    bool regionEntry(AtlasRegion& region, std::string_view key, std::string_view value);
    bool finishRegion(AtlasRegion& region);

    std::string_view text_;
    std::string_view fileName_;
    size_t lineNumber_ = 0;
    std::string error_;
    Atlas atlas_;
    bool sizeGiven_ = false, origGiven_ = false;
};

bool AtlasReader::nextLine(std::string_view& line) {
    if (text_.empty()) return false;
    const size_t end = text_.find('\n');
    line = text_.substr(0, end);
    // A final line without a newline consumes everything. Text ending in a newline gives no extra
    // empty line.
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    ++lineNumber_;
    return true;
}

bool AtlasReader::pageEntry(AtlasPage& page, std::string_view key, std::string_view value) {
    int numbers[2];
    if (key == "size") {
        // Zero is accepted and treated like a missing size, which makes placement produce pixel
        // coordinates.
        if (!parseInts(value, numbers, 2) || numbers[0] < 0 || numbers[1] < 0) return fail("bad page size");
        page.width = numbers[0];
        page.height = numbers[1];
    } else if (key == "format") {
        page.format = value;
    } else if (key == "filter") {
        const size_t comma = value.find(',');
        if (comma == std::string_view::npos) return fail("bad filter");
        page.minFilter = trim(value.substr(0, comma));
        page.magFilter = trim(value.substr(comma + 1));
    } else if (key == "repeat") {
        page.repeat = value;
    } else if (key == "pma") {
        page.premultipliedAlpha = value == "true";
    }
    return true;  // other page lines are kept out of the way
}

bool AtlasReader::regionEntry(AtlasRegion& region, std::string_view key, std::string_view value) {
    int n[4];
    if (key == "rotate") {
        if (value == "true" || value == "90") {
            region.rotated = true;
        } else if (value == "false" || value == "0") {
            region.rotated = false;
        } else {
            // The region stores rotation as a yes or no, so other angles cannot be represented and
            // stop the read.
            return fail("unsupported rotate value '" + std::string(value) + "'");
        }
    } else if (key == "xy") {
        if (!parseInts(value, n, 2)) return fail("bad xy");
        region.x = n[0], region.y = n[1];
    } else if (key == "size") {
        if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) return fail("bad region size");
        region.width = n[0], region.height = n[1];
        sizeGiven_ = true;
    } else if (key == "bounds") {
        if (!parseInts(value, n, 4) || n[2] < 0 || n[3] < 0) return fail("bad bounds");
        region.x = n[0], region.y = n[1], region.width = n[2], region.height = n[3];
        sizeGiven_ = true;
    } else if (key == "orig") {
        if (!parseInts(value, n, 2) || n[0] < 0 || n[1] < 0) return fail("bad orig");
        region.originalWidth = n[0], region.originalHeight = n[1];
        origGiven_ = true;
    } else if (key == "offset") {
        // Sets no origGiven_, since an offset says nothing about the original size; finishRegion
        // then falls back to the packed size.
        if (!parseInts(value, n, 2)) return fail("bad offset");
        region.offsetX = n[0], region.offsetY = n[1];
    } else if (key == "offsets") {
        if (!parseInts(value, n, 4) || n[2] < 0 || n[3] < 0) return fail("bad offsets");
        region.offsetX = n[0], region.offsetY = n[1], region.originalWidth = n[2],
        region.originalHeight = n[3];
        origGiven_ = true;
    } else if (key == "index") {
        if (!parseInts(value, n, 1)) return fail("bad index");
        region.index = n[0];
    }
    return true;  // split, pad and unknown lines are not needed for drawing
}

bool AtlasReader::finishRegion(AtlasRegion& region) {
    if (!sizeGiven_) return fail("region '" + region.name + "' has no size");
    // Tested by flag rather than by value, so an original size written as 0 is kept.
    if (!origGiven_) region.originalWidth = region.width, region.originalHeight = region.height;
    // Moves the region out, so callers must reset or replace theirs before using it again.
    atlas_.addRegion(std::move(region));
    return true;
}

std::optional<Atlas> AtlasReader::read(std::string* error) {
    std::optional<AtlasPage> page;
    std::optional<AtlasRegion> region;
    std::string_view raw;
    bool ok = true;
    while (ok && nextLine(raw)) {
        const std::string_view line = trim(raw);
        if (line.empty()) {
            // A blank line ends the page.
            if (region) ok = finishRegion(*region), region.reset();
            if (page) atlas_.addPage(std::move(*page)), page.reset();
            continue;
        }
        const size_t colon = line.find(':');
        // Comes before the colon test, so the first line of a page is its picture name even if it
        // contains a colon.
        if (!page) {
            page = AtlasPage{};
            page->picture = line;
            continue;
        }
        if (colon == std::string_view::npos) {
            if (region) ok = finishRegion(*region);
            region = AtlasRegion{};
            region->name = line;
            // The open page is added only when it closes, so the current count is the index it
            // will get: 0 for the first page.
            region->page = static_cast<int>(atlas_.pages().size());
            sizeGiven_ = origGiven_ = false;
            continue;
        }
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        // Once a region is open, entries belong to it, so a page's own entries must come before
        // its first region.
        ok = region ? regionEntry(*region, key, value) : pageEntry(*page, key, value);
    }
    // Text may end without a blank line, so whatever is still open is closed here. Checking ok
    // keeps the first error message from being overwritten.
    if (ok && region) ok = finishRegion(*region);
    if (ok && page) atlas_.addPage(std::move(*page));
    if (ok && atlas_.pages().empty()) ok = fail("no page");
    if (!ok) {
        logError("%s", error_.c_str());
        if (error) *error = error_;
        return std::nullopt;
    }
    // Returning a member would copy it into the optional; the move avoids that.
    return std::move(atlas_);
}

}  // namespace

RegionPlacement AtlasRegion::placement(const AtlasPage& atlasPage) const {
    RegionPlacement p;
    p.page = page;
    p.rotated = rotated;
    // A rotated region covers swapped sides on the page. With x 10, y 20, width 30 and height 40
    // on a 100 by 200 page, it spans 40 by 30 pixels: u runs from 0.1 to 0.5 and v from 0.1 to
    // 0.25.
    const float pageWidth = rotated ? static_cast<float>(height) : static_cast<float>(width);
    const float pageHeight = rotated ? static_cast<float>(width) : static_cast<float>(height);
    const bool sized = atlasPage.width > 0 && atlasPage.height > 0;
    // Without a page size there is nothing to divide by, so the coordinates stay in pixels and
    // this flag tells the user of the placement.
    p.pixelUvs = !sized;
    const float scaleU = sized ? 1.0f / static_cast<float>(atlasPage.width) : 1.0f;
    const float scaleV = sized ? 1.0f / static_cast<float>(atlasPage.height) : 1.0f;
    p.u = static_cast<float>(x) * scaleU;
    p.v = static_cast<float>(y) * scaleV;
    p.u2 = (static_cast<float>(x) + pageWidth) * scaleU;
    p.v2 = (static_cast<float>(y) + pageHeight) * scaleV;
    // Unlike the page rectangle, these sizes keep the image's own orientation even when rotated.
    p.width = static_cast<float>(width);
    p.height = static_cast<float>(height);
    p.originalWidth = static_cast<float>(originalWidth);
    p.originalHeight = static_cast<float>(originalHeight);
    p.offsetX = static_cast<float>(offsetX);
    p.offsetY = static_cast<float>(offsetY);
    return p;
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    // With duplicate names the first one added wins. The pointer refers into the vector, so adding
    // a region afterwards may invalidate it.
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

std::optional<Atlas> readAtlas(std::string_view text, std::string_view fileName, std::string* error) {
    return AtlasReader(text, fileName).read(error);
}

}  // namespace engine
