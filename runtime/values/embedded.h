#pragma once
// Files built into the program (fonts, pictures): a table of name and bytes,
// ended by an entry whose name is null.
#include <cstddef>
#include <span>
#include <string_view>

namespace rt {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The entry called `name` in `table`, or nullptr.
inline const EmbeddedFile* findEmbedded(const EmbeddedFile* table, std::string_view name) {
  for (; table->name != nullptr; ++table)
    if (name == table->name) return table;
  return nullptr;
}

}  // namespace rt
