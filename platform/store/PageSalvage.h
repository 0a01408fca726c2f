#pragma once
#include <string_view>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace cw {

// Reads our rows straight from the pages of a damaged SQLite file, one page at a time, so that
// a bad page loses only its own rows: every page that is laid out as a page of our table's
// b-tree gives the rows of its cells that still decode as (key, integer or text). Pages on the
// free list (old contents) are skipped when the list can be read. Never trusts a byte: any
// offset, length or count that points outside its page ends that cell or page.
std::vector<SqliteStore::Entry> salvagePages(std::string_view file);

}  // namespace cw
