// Unpacking: a check of every entry first, then each file through a temporary name.
#include "tools/pkunzjr/unzip.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/services.h"
#include "tools/pkunzjr/entry_name.h"

namespace pkunzjr {

namespace {

constexpr size_t kMaxDosPath = 127;
// Far more files than a DOS directory is meant to hold; each one the drive places costs a look
// through its folder, so an archive of tens of thousands of entries would keep the installer
// waiting for an hour.
constexpr zip_int64_t kMaxEntries = 4096;

struct Entry {
  zip_uint64_t index = 0;
  EntryName name;
  std::string dos;  // the full DOS path
  uint64_t size = 0;
  bool stored = false;
  bool executable = false;
};

std::string zip_message(zip_t* za) {
  return zip_error_strerror(zip_get_error(za));
}

// The file type the archive records for an entry, 0 when it records none.
mode_t entry_type(zip_t* za, zip_uint64_t i, mode_t* mode) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  *mode = 0;
  if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) != 0) return 0;
  if (opsys == ZIP_OPSYS_UNIX) {
    *mode = mode_t(attr >> 16);
    return *mode & S_IFMT;
  }
  return (opsys == ZIP_OPSYS_DOS && (attr & 0x10)) ? S_IFDIR : 0;
}

// Every folder above the entry and the entry itself, as far as they exist, must be plain; false
// with the reason when one is a link, or a file stands where a folder must be.
bool placement_ok(pc::Dos& dos, const std::string& full, std::string* why) {
  for (size_t cut = full.find('\\', 3);; cut = full.find('\\', cut + 1)) {
    bool last = cut == std::string::npos;
    pc::Dos::Placement p;
    uint16_t err = 0;
    if (!dos.resolve_for_writing(full.substr(0, cut), &p, &err)) {
      *why = err == 5 ? "meets a link or device in the target, which could lead outside it"
                      : "cannot be placed in the target";
      return false;
    }
    if (!p.exists || last) return true;
    if (!p.is_dir) {
      *why = "needs a folder where the target has a file";
      return false;
    }
  }
}

// Looks at every entry; false when the archive must be refused as a whole.
bool survey(zip_t* za, pc::Dos& dos, const std::string& target, const Messages& msg,
            std::vector<Entry>* out, int* failed) {
  zip_int64_t n = zip_get_num_entries(za, 0);
  if (n > kMaxEntries) {
    msg.error("the archive holds " + std::to_string(n) + " entries, more than the " +
              std::to_string(kMaxEntries) + " this tool unpacks");
    return false;
  }
  bool hostile = false;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name) {
      msg.error("entry " + std::to_string(i) + ": " + zip_message(za));
      ++*failed;
      continue;
    }
    Entry e;
    e.index = zip_uint64_t(i);
    std::string why;
    mode_t mode = 0;
    mode_t type = entry_type(za, e.index, &mode);
    if (!entry_name(st.name, &e.name, &why)) {
      msg.error(std::string(st.name) + ": refused: " + why);
      hostile = true;
      continue;
    }
    e.dos = (target.back() == '\\' ? target : target + "\\") + e.name.dos;
    if (type == S_IFLNK || (type && type != S_IFREG && type != S_IFDIR)) {
      msg.error(std::string(st.name) + ": refused: a symbolic link or special file");
      hostile = true;
      continue;
    }
    if (!placement_ok(dos, e.dos, &why)) {
      msg.error(e.dos + ": refused: " + why);
      hostile = true;
      continue;
    }
    e.name.dir = e.name.dir || type == S_IFDIR;
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
    e.executable = (mode & 0111) != 0;
    if (e.dos.size() > kMaxDosPath) {
      msg.error(e.dos + ": the path is too long for DOS");
      ++*failed;
    } else if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      msg.error(e.dos + ": encrypted entries are not supported");
      ++*failed;
    } else if (e.size > 0xFFFFFFFFu) {
      msg.error(e.dos + ": larger than a DOS file can be");
      ++*failed;
    } else {
      out->push_back(std::move(e));
    }
  }
  return !hostile;
}

// Makes each missing folder of a DOS path, the path itself too when want_last.
bool make_folders(pc::Dos& dos, const std::string& full, bool want_last, std::string* why) {
  for (size_t cut = full.find('\\', 3);; cut = full.find('\\', cut + 1)) {
    bool last = cut == std::string::npos;
    if (last && !want_last) return true;
    pc::Dos::Placement p;
    uint16_t err = 0;
    if (!dos.resolve_for_writing(full.substr(0, cut), &p, &err)) {
      *why = "cannot be placed in the target";
      return false;
    }
    if (!p.exists && ::mkdir(p.host.c_str(), 0777) != 0) {
      *why = std::string("cannot make the folder: ") + std::strerror(errno);
      return false;
    }
    if (p.exists && !p.is_dir) {
      *why = "a file stands where a folder must be";
      return false;
    }
    if (last) return true;
  }
}

// A temporary file beside the final place, written through the DOS handles like any program's
// file (so a full drive shows as it does to them), removed unless kept.
class TempFile {
 public:
  TempFile(pc::Dos& dos, const std::string& final_dos) : dos_(dos) {
    name_ = final_dos.substr(0, final_dos.rfind('\\')) + "\\PKUNZJR.$$$";
    pc::Dos::Placement p;
    uint16_t err = 0;
    if (!dos_.resolve_for_writing(name_, &p, &err) || p.is_dir) return;
    host_ = p.host;
    pc::Regs r = call(0x3C00, name_.data());
    if (!r.cf) handle_ = r.ax;
  }
  ~TempFile() {
    if (handle_ >= 0) call(0x3E00, nullptr, 0, uint16_t(handle_));
    if (!kept_ && !host_.empty()) call(0x4100, name_.data());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  bool ok() const { return handle_ >= 0; }
  // False when the drive took less than all of it (full) or refused it.
  bool write(const char* p, size_t n) {
    while (n > 0) {
      uint16_t chunk = uint16_t(n < 0x8000 ? n : 0x8000);
      pc::Regs r = call(0x4000, const_cast<char*>(p), chunk, uint16_t(handle_));
      if (r.cf || r.ax != chunk) return false;
      p += chunk;
      n -= chunk;
    }
    return true;
  }
  // Closes the file and puts it in place of `final_host`.
  bool keep_as(const std::string& final_host, bool executable) {
    bool ok = !call(0x3E00, nullptr, 0, uint16_t(handle_)).cf;
    handle_ = -1;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::chmod(host_.c_str(), (executable ? 0777 : 0666) & ~mask) == 0;
    if (!ok || ::rename(host_.c_str(), final_host.c_str()) != 0) return false;
    kept_ = true;
    return true;
  }

 private:
  pc::Regs call(uint16_t ax, char* name, uint16_t cx = 0, uint16_t bx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    dos_.int21(r, name);
    return r;
  }
  pc::Dos& dos_;
  std::string name_, host_;
  int handle_ = -1;
  bool kept_ = false;
};

// Unpacks one file; false with the reason.
bool unpack_file(zip_t* za, pc::Dos& dos, const Entry& e, const Options& o, uint64_t* budget,
                 std::string* why) {
  if (!make_folders(dos, e.dos, false, why)) return false;
  pc::Dos::Placement p;
  uint16_t err = 0;
  if (!dos.resolve_for_writing(e.dos, &p, &err)) {
    *why = "cannot be placed in the target";
    return false;
  }
  if (p.exists && p.is_dir) {
    *why = "a folder of that name is there";
    return false;
  }
  if (p.exists && !o.overwrite) {
    *why = "is there already and was kept (-o replaces files)";
    return false;
  }
  TempFile tmp(dos, e.dos);
  if (!tmp.ok()) {
    *why = "cannot write in the folder";
    return false;
  }
  zip_file_t* zf = zip_fopen_index(za, e.index, 0);
  if (!zf) {
    *why = "damaged: " + zip_message(za);
    return false;
  }
  char buf[16384];
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    zip_int64_t k = zip_fread(zf, buf, sizeof buf);
    if (k < 0) {
      *why = std::string("damaged or cut short: ") + zip_error_strerror(zip_file_get_error(zf));
      ok = false;
      break;
    }
    if (k == 0) break;
    total += uint64_t(k);
    if (total > *budget) {
      *why = "the archive expands beyond the room on the drive";
      ok = false;
      break;
    }
    if (!tmp.write(buf, size_t(k))) {
      *why = "write failed: the drive is full or refuses it";
      ok = false;
      break;
    }
  }
  int closed = zip_fclose(zf);
  if (ok && closed != 0) {
    *why = "damaged data (the check sum does not match)";
    ok = false;
  }
  if (ok && total != e.size) {
    *why = "damaged: the data is not as long as the archive says";
    ok = false;
  }
  if (!ok) return false;
  *budget -= total;
  if (!tmp.keep_as(p.host, e.executable)) {
    *why = std::string("cannot put the file in place: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

zip_t* open_archive(const std::string& host_path, std::string* why) {
  int err = 0;
  zip_t* za = zip_open(host_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    *why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
  }
  return za;
}

Status unpack(zip_t* za, pc::Dos& dos, const std::string& target, const Options& o,
              const Messages& msg) {
  std::vector<Entry> entries;
  int failed = 0;
  if (!survey(za, dos, target, msg, &entries, &failed)) {
    msg.error("the archive was refused; nothing was unpacked");
    return kRefused;
  }
  uint64_t budget = o.max_bytes;
  int files = 0;
  for (const Entry& e : entries) {
    std::string why;
    bool ok = e.name.dir ? make_folders(dos, e.dos, true, &why)
                         : unpack_file(za, dos, e, o, &budget, &why);
    if (!ok) {
      msg.error(e.dos + ": " + why);
      ++failed;
      continue;
    }
    if (!e.name.dir) {
      msg.progress(std::string(e.stored ? "  Extracting: " : "  Inflating: ") + e.dos);
      ++files;
    }
  }
  msg.progress(std::to_string(files) + (files == 1 ? " file" : " files") + " unpacked into " +
               target + (failed ? ", " + std::to_string(failed) + " not" : ""));
  return failed ? kEntryFailed : kDone;
}

}  // namespace pkunzjr
