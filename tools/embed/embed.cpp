// Writes a C++ source file holding the bytes of the named files as one table
// of rt::EmbeddedFile, ended by a null entry.
// Usage: korvanth-embed OUT.cpp SYMBOL NAME PATH [NAME PATH ...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: korvanth-embed OUT.cpp SYMBOL NAME PATH [NAME PATH ...]\n");
    return 2;
  }
  std::string code = "#include \"runtime/values/embedded.h\"\nnamespace {\n";
  std::string table;
  for (int i = 3; i < argc; i += 2) {
    std::ifstream in(argv[i + 1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "korvanth-embed: cannot read %s\n", argv[i + 1]);
      return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // (Appended, not "d" + ...: GCC 12 at -O3 warns wrongly about the latter.)
    std::string id = "d";
    id += std::to_string(i);
    code += "const unsigned char " + id + "[] = {";
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (k % 24 == 0) code += "\n";
      code += std::to_string(bytes[k]) + ",";
    }
    code += "0};\n";
    table += "  {\"" + std::string(argv[i]) + "\", " + id + ", " + std::to_string(bytes.size()) + "},\n";
  }
  code += "}  // namespace\nextern const rt::EmbeddedFile " + std::string(argv[2]) + "[];\n";
  code += "const rt::EmbeddedFile " + std::string(argv[2]) + "[] = {\n" + table + "  {nullptr, nullptr, 0}};\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << code;
  return out ? 0 : 1;
}
