#pragma once
// Zip archives made in the test with libzip, hostile ones among them, and listings of a whole
// folder tree to show that nothing outside a target changed, or that nothing in it did.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace ziptest {

namespace fs = std::filesystem;

struct Item {
  std::string name;
  std::string data;
  uint32_t mode = 0100644;  // the Unix file type and permissions the archive records
  bool stored = false;      // not compressed
};

// Writes the archive; false when libzip refused something.
inline bool make_zip(const fs::path& path, const std::vector<Item>& items) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return false;
  bool ok = true;
  for (const Item& it : items) {
    zip_int64_t i = -1;
    if (!it.name.empty() && it.name.back() == '/' && it.data.empty()) {
      i = zip_dir_add(za, it.name.substr(0, it.name.size() - 1).c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* src = zip_source_buffer(za, it.data.data(), it.data.size(), 0);
      i = src ? zip_file_add(za, it.name.c_str(), src, ZIP_FL_ENC_RAW) : -1;
      if (i < 0 && src) zip_source_free(src);
    }
    ok = ok && i >= 0;
    if (i < 0) continue;
    zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, it.mode << 16);
    if (it.stored) zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
  }
  if (zip_close(za) != 0) {
    zip_discard(za);
    return false;
  }
  return ok;
}

// Every entry below root: "f <bytes>" for a file, "d" for a folder, "l <target>" for a link.
inline std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it); it.increment(ec)) {
    const fs::path& p = it->path();
    std::string rel = fs::relative(p, root).string();
    if (fs::is_symlink(fs::symlink_status(p)))
      out[rel] = "l " + fs::read_symlink(p).string();
    else if (fs::is_directory(p))
      out[rel] = "d";
    else
      out[rel] = "f " + std::to_string(fs::file_size(p, ec));
  }
  return out;
}

// Every entry below root as tree() has it, but a file with its bytes: "f <bytes>" is its content.
inline std::map<std::string, std::string> contents(const fs::path& root) {
  std::map<std::string, std::string> out = tree(root);
  for (auto& [rel, what] : out) {
    if (what[0] != 'f') continue;
    std::ifstream in(root / rel, std::ios::binary);
    what = "f " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

}  // namespace ziptest
