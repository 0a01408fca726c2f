/*
 * Recovers key and value entries from the raw bytes of a SQLite file without walking its b-tree
 * from the root. The header gives the page layout, the free list names the pages to leave out, and
 * every other whole page is tried as an index page whose cells may hold rows. Rows are accepted by
 * their shape alone, so nothing ties an entry to a particular table. Entries come out in page
 * order, and a key found twice is listed twice. Reads go through a bounded reader that remembers
 * failure, so damaged input costs rows rather than reading outside the buffer.
 */
#include "platform/store/PageSalvage.h"

#include <cstdint>
#include <optional>
#include <set>

namespace cw {

namespace {

// The file format's numbers (sqlite.org/fileformat.html).
constexpr std::size_t kFileHeader = 100;
constexpr std::size_t kDefaultPageSize = 4096;
constexpr std::uint8_t kIndexInterior = 0x02, kIndexLeaf = 0x0a;  // a WITHOUT ROWID table's pages
constexpr int kColumns = 3;                                       // key, int_value, text_value

// A bounded reader over one page; a read past the end sets `failed` and gives zero.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t number(std::size_t at, std::size_t width) {
        // Compares the width with what is left instead of adding it to the position, since a huge
        // position could wrap round and pass.
        if (at > bytes_.size() || width > bytes_.size() - at) return fail();
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v = v << 8 | static_cast<std::uint8_t>(bytes_[at + i]);
        return v;
    }
    // A SQLite varint: 1 to 9 bytes, big-endian, seven bits a byte but all eight in the ninth.
    std::uint64_t varint(std::size_t& at) {
        std::uint64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            // Past the end this reads zero, which has no continuation bit and so ends the loop;
            // callers must check failed() to tell that from a real value. The bytes 0x81 0x00 give
            // 1 << 7 | 0 = 128.
            const std::uint64_t byte = number(at++, 1);
            if (i == 8) return v << 8 | byte;
            v = v << 7 | (byte & 0x7f);
            if ((byte & 0x80) == 0) return v;
        }
        return v;
    }
    std::optional<std::string_view> slice(std::size_t at, std::uint64_t length) {
        if (at > bytes_.size() || length > bytes_.size() - at) {
            fail();
            return std::nullopt;
        }
        return bytes_.substr(at, static_cast<std::size_t>(length));
    }
    bool failed() const { return failed_; }

private:
    std::uint64_t fail() {
        failed_ = true;
        return 0;
    }
    std::string_view bytes_;
    // Never cleared, so a caller can make several reads and check once at the end.
    bool failed_ = false;
};

struct Layout {
    std::size_t pageSize = kDefaultPageSize;
    std::size_t usable = kDefaultPageSize;  // the page less the bytes reserved at its end
};

// The page size from the header when it is one SQLite allows, else the default.
Layout layoutOf(Bytes& header) {
    Layout layout;
    std::size_t size = static_cast<std::size_t>(header.number(16, 2));
    // The two-byte field cannot hold 65536, so the format stores 1 for it.
    if (size == 1) size = 65536;
    const bool powerOfTwo = size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    if (!header.failed() && powerOfTwo) layout.pageSize = size;
    const std::size_t reserved = static_cast<std::size_t>(header.number(20, 1));
    // Keeps the usable size above 480 bytes, so the subtractions in readPage's payload limit
    // cannot wrap below zero.
    layout.usable = reserved < layout.pageSize - 480 ? layout.pageSize - reserved : layout.pageSize;
    return layout;
}

// Every page on the free list, as far as the list reads.
std::set<std::uint64_t> freePages(std::string_view file, const Layout& layout) {
    Bytes header(file);
    std::set<std::uint64_t> free;
    std::uint64_t trunk = header.number(32, 4);
    const std::uint64_t pages = file.size() / layout.pageSize;
    // Pages count from 1 and 0 ends the list. The bound keeps the page inside the file, and a
    // trunk already in the set stops the walk, so a list that loops still ends.
    while (trunk != 0 && trunk <= pages && free.insert(trunk).second) {
        Bytes page(
            file.substr(static_cast<std::size_t>((trunk - 1) * layout.pageSize), layout.pageSize));
        const std::uint64_t next = page.number(0, 4);
        const std::uint64_t leaves = page.number(4, 4);
        // The leaf count comes from the file, so the usable size limits it too: 4096 bytes have
        // room for 1022 numbers.
        for (std::uint64_t i = 0; i < leaves && 8 + 4 * i + 4 <= layout.usable; ++i)
            free.insert(page.number(static_cast<std::size_t>(8 + 4 * i), 4));
        trunk = next;
    }
    return free;
}

// One column's value by its serial type: an integer, a text, or nothing we keep.
struct Column {
    enum class Kind { Null, Integer, Text, Other } kind = Kind::Other;
    std::int64_t integer = 0;
    // Points into the file's bytes; readRecord copies it into the entry.
    std::string_view text;
};

std::uint64_t columnLength(std::uint64_t type) {
    static constexpr std::uint64_t kIntegerWidths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) return kIntegerWidths[type];
    // Even types are blobs and odd ones texts, so type 19 is a text of (19 - 12) / 2 = 3 bytes.
    return type >= 12 ? (type - 12) / 2 : 0;
}

Column readColumn(Bytes& record, std::uint64_t type, std::size_t at) {
    Column c;
    if (type == 0) {
        c.kind = Column::Kind::Null;
    } else if (type <= 6 || type == 8 || type == 9) {
        c.kind = Column::Kind::Integer;
        if (type == 8 || type == 9) {
            c.integer = static_cast<std::int64_t>(type - 8);
        } else {
            const std::size_t width = static_cast<std::size_t>(columnLength(type));
            const std::uint64_t raw = record.number(at, width);
            // Widths run from 1 to 8, so the shift stays within 0 to 56. A single byte 0xff moves
            // up by 56 and back down to give -1.
            const unsigned shift = static_cast<unsigned>(64 - 8 * width);
            // Sign-extends from the stored width.
            c.integer = static_cast<std::int64_t>(raw << shift) >> shift;
        }
    } else if (type >= 13 && type % 2 == 1) {
        c.kind = Column::Kind::Text;
        if (auto text = record.slice(at, columnLength(type))) c.text = *text;
    }
    return c;
}

// A record of our table's shape, or nothing.
std::optional<SqliteStore::Entry> readRecord(std::string_view payload) {
    Bytes record(payload);
    std::size_t at = 0;
    // The header size counts its own varint. Header bytes 4, 19, 1, 0 describe a three-byte key, a
    // one-byte integer and a null, so the body starts at 4 and the payload must be 8 bytes long.
    const std::uint64_t headerSize = record.varint(at);
    if (record.failed() || headerSize > payload.size()) return std::nullopt;
    std::uint64_t types[kColumns];
    for (auto& type : types) {
        if (at >= headerSize) return std::nullopt;
        type = record.varint(at);
    }
    if (at != headerSize) return std::nullopt;
    Column columns[kColumns];
    std::size_t body = static_cast<std::size_t>(headerSize);
    for (int i = 0; i < kColumns; ++i) {
        columns[i] = readColumn(record, types[i], body);
        body += static_cast<std::size_t>(columnLength(types[i]));
    }
    // The columns must fill the payload exactly, which turns away bytes that only resemble a row.
    if (record.failed() || body != payload.size()) return std::nullopt;
    using Kind = Column::Kind;
    if (columns[0].kind != Kind::Text) return std::nullopt;
    SqliteStore::Entry entry{std::string(columns[0].text), std::nullopt, ""};
    // Exactly one of the two values must be present; a row with both or neither is dropped.
    if (columns[1].kind == Kind::Integer && columns[2].kind == Kind::Null)
        entry.number = columns[1].integer;
    else if (columns[1].kind == Kind::Null && columns[2].kind == Kind::Text)
        entry.text = std::string(columns[2].text);
    else
        return std::nullopt;
    return entry;
}

// The rows in the cells of one page of an index b-tree; longer rows spill onto overflow pages
// and are not followed.
void readPage(std::string_view page, std::size_t headerAt, const Layout& layout,
              std::vector<SqliteStore::Entry>& out) {
    Bytes bytes(page.substr(0, layout.usable));
    const auto type = static_cast<std::uint8_t>(bytes.number(headerAt, 1));
    if (type != kIndexLeaf && type != kIndexInterior) return;
    // Interior cells of an index b-tree hold rows as well, each behind a four-byte child page
    // number.
    const std::size_t pageHeader = type == kIndexLeaf ? 8 : 12;
    const std::size_t childPointer = type == kIndexLeaf ? 0 : 4;
    const std::uint64_t cells = bytes.number(headerAt + 3, 2);
    // The longest payload kept wholly on the page: 4096 usable bytes give 1025 - 23 = 1002.
    const std::uint64_t mostLocal = (layout.usable - 12) * 64 / 255 - 23;
    for (std::uint64_t i = 0; i < cells; ++i) {
        const auto start = static_cast<std::size_t>(bytes.number(headerAt + pageHeader + 2 * i, 2));
        if (bytes.failed()) return;  // the cell pointers run off the page
        // A fresh reader for each cell, so that one damaged cell does not mark the rest as failed.
        // Cell offsets count from the start of the page, even on page 1.
        Bytes cell(page.substr(0, layout.usable));
        std::size_t at = start + childPointer;
        const std::uint64_t payloadSize = cell.varint(at);
        if (cell.failed() || payloadSize > mostLocal) continue;
        if (auto payload = cell.slice(at, payloadSize))
            if (auto entry = readRecord(*payload)) out.push_back(std::move(*entry));
    }
}

}  // namespace

std::vector<SqliteStore::Entry> salvagePages(std::string_view file) {
    Bytes header(file);
    const Layout layout = layoutOf(header);
    const std::set<std::uint64_t> free = freePages(file, layout);
    std::vector<SqliteStore::Entry> out;
    // Whole pages only: a partial page at the end is ignored, and a file shorter than one page
    // gives no entries.
    const std::uint64_t pages = file.size() / layout.pageSize;
    for (std::uint64_t number = 1; number <= pages; ++number) {
        // A free page can still hold rows deleted earlier, which would otherwise come back.
        if (free.contains(number)) continue;
        const std::string_view page =
            file.substr(static_cast<std::size_t>((number - 1) * layout.pageSize), layout.pageSize);
        // Page 1 starts with the file header, so its b-tree header comes after that.
        readPage(page, number == 1 ? kFileHeader : 0, layout, out);
    }
    return out;
}

}  // namespace cw
