// Unpacking: a check of every entry first, then each file through a temporary name, put in
// place when every entry is whole (or each at once, when asked to go on past failures).
#include "tools/pkunzjr/unzip.h"

#include <sys/stat.h>

#include <vector>

#include "pc/dos/dos.h"
#include "tools/pkunzjr/entry_name.h"
#include "tools/pkunzjr/staging.h"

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
  std::string problem;  // why it cannot be unpacked, found before anything is written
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
            std::vector<Entry>* out) {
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
      Entry e;
      e.dos = "entry " + std::to_string(i);
      e.problem = zip_message(za);
      out->push_back(std::move(e));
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
    if (e.dos.size() > kMaxDosPath)
      e.problem = "the path is too long for DOS";
    else if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      e.problem = "encrypted entries are not supported";
    else if (e.size > 0xFFFFFFFFu)
      e.problem = "larger than a DOS file can be";
    out->push_back(std::move(e));
  }
  return !hostile;
}

// Writes one file under its temporary name; false with the reason.
bool stage_file(zip_t* za, pc::Dos& dos, Staging& staging, const Entry& e, size_t tag,
                const Options& o, uint64_t* budget, std::string* why) {
  if (!staging.make_folders(e.dos, false, why)) return false;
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
  if (!staging.open(e.dos, why)) return false;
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
    if (!staging.write(buf, size_t(k))) {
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
  return staging.close(p.host, e.executable, tag, why);
}

// The entries' final names and the folders above them, below the target.
void reserve_names(Staging& staging, const std::vector<Entry>& entries, size_t target_size) {
  for (const Entry& e : entries)
    for (size_t cut = e.dos.find('\\', target_size);; cut = e.dos.find('\\', cut + 1)) {
      staging.reserve(e.dos.substr(0, cut));
      if (cut == std::string::npos) break;
    }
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
  if (!survey(za, dos, target, msg, &entries)) {
    msg.error("the archive was refused; nothing was unpacked");
    return kRefused;
  }
  Staging staging(dos);
  reserve_names(staging, entries, target.size());
  uint64_t budget = o.max_bytes;
  int files = 0, failed = 0;
  auto in_place = [&](size_t i) {
    const Entry& e = entries[i];
    msg.progress(std::string(e.stored ? "  Extracting: " : "  Inflating: ") + e.dos);
    ++files;
  };
  size_t stopped_at = 0;
  std::string why;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    why = e.problem;
    bool ok = why.empty() && (e.name.dir ? staging.make_folders(e.dos, true, &why)
                                         : stage_file(za, dos, staging, e, i, o, &budget, &why));
    if (ok && o.keep_going) ok = staging.commit(in_place, &stopped_at, &why);
    if (ok) continue;
    msg.error(e.dos + ": " + why);
    staging.discard();
    if (!o.keep_going) {
      msg.error("stopped at the first entry that failed; nothing was unpacked, " + target +
                " is as it was");
      return kEntryFailed;
    }
    ++failed;
  }
  if (!o.keep_going && !staging.commit(in_place, &stopped_at, &why)) {
    msg.error(entries[stopped_at].dos + ": " + why);
    msg.error("stopped there; " + std::to_string(files) + " files were put in place before it");
    return kEntryFailed;
  }
  msg.progress(std::to_string(files) + (files == 1 ? " file" : " files") + " unpacked into " +
               target + (failed ? ", " + std::to_string(failed) + " not" : ""));
  return failed ? kEntryFailed : kDone;
}

}  // namespace pkunzjr
