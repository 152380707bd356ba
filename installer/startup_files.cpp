// The start-up files read, filtered and replaced through the DOS run time's safe rewrite.
#include "installer/startup_files.h"

#include <string>
#include <vector>

#include "installer/autoexec_filter.h"
#include "installer/config_filter.h"
#include "pc/dos/crt.h"
#include "pc/dos/replace.h"
#include "pc/services.h"

namespace inst {

namespace crt = pc::crt;

namespace {

// The results of one routine's file steps.
struct Codes {
  int temp_create, temp_recreate, temp_restart_close;
  int in_close, temp_close, backup_rename, name_rename;
};
constexpr Codes kAutoexecCodes{2, 2, 3, 7, 7, 5, 6};
constexpr Codes kConfigCodes{1, 2, 3, 9, 10, 12, 13};

struct Names {
  std::string file, temp, backup;
  Names(const char* dir, const char* base, const char* ext) {
    std::string d = dir ? dir : "";
    if (!d.empty() && d.back() != '\\' && d.back() != ':') d += '\\';
    file = d + base + "." + ext;
    temp = d + base + ".TTT";
    backup = d + base + ".BAK";
  }
};

// The file as a text stream gives it, in lines with their line ends; from a Ctrl-Z on, the
// bytes as they stand in `tail`. False when reading failed.
bool read_lines(crt::File* in, std::vector<std::string>* lines, std::string* tail) {
  std::string line;
  char piece[512];
  for (int n; (n = crt::fgetline(piece, sizeof piece, in)) > 0;) {
    line.append(piece, size_t(n));
    if (piece[n - 1] == '\n') lines->push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) lines->push_back(std::move(line));
  crt::setmode(in, crt::kOBinary);
  char buf[512];
  for (size_t n; (n = crt::fread(buf, 1, sizeof buf, in)) > 0;) tail->append(buf, n);
  return crt::ferror(in) == 0;
}

// A start-up file is read whole before it is rewritten; one far beyond any real one (DOS reads
// 64 KB of CONFIG.SYS) is left alone rather than filling the memory.
constexpr long kMaxStartup = 4L << 20;

bool too_big(crt::File* in) {
  const bool measured = crt::fseek(in, 0, 2) == 0;
  const long size = crt::ftell(in);
  return !measured || size < 0 || size > kMaxStartup || crt::fseek(in, 0, 0) != 0;
}

// Opens the start-up file. False only when it is there and cannot be read (or is too big to
// edit); *in stays null when there is none.
bool open_startup(const std::string& name, crt::File** in) {
  *in = crt::fopen(name.c_str(), "r");
  if (*in && too_big(*in)) {
    crt::fclose(*in);
    *in = nullptr;
    return false;
  }
  if (*in) return true;
  pc::Regs r;
  r.ax = 0x4300;
  pc::int21(r, const_cast<char*>(name.c_str()));
  return r.cf && r.ax == 0x02;  // file not found
}

// Each line goes to the disk before the next, so a failed write is the line's own.
bool put(crt::File* out, const std::string& text) {
  return crt::fwrite(text.data(), 1, text.size(), out) == text.size() && crt::fflush(out) == 0;
}

int rewrite(const Names& n, const Codes& codes, crt::File* in,
            Filtered (*filter)(std::span<const std::string>, std::string_view),
            const char* install_dir) {
  const crt::Replace r{n.file.c_str(), n.temp.c_str(), n.backup.c_str(), true};
  crt::File* out = crt::replace_open(r, "w");
  if (!out) {
    if (in) crt::fclose(in);
    return codes.temp_create;
  }
  std::vector<std::string> lines;
  std::string tail;
  bool read_ok = !in || read_lines(in, &lines, &tail);
  read_ok = (!in || crt::fclose(in) == 0) && read_ok;
  Filtered f = filter(lines, install_dir);
  for (size_t i = 0; read_ok && i < f.lines.size(); ++i) {
    if (i == f.restart) {
      if (crt::fclose(out) != 0) {
        crt::remove(n.temp.c_str());
        return codes.temp_restart_close;
      }
      if (!(out = crt::replace_open(r, "w"))) {
        crt::remove(n.temp.c_str());
        return codes.temp_recreate;
      }
    }
    if (!put(out, f.lines[i].text)) {
      crt::replace_abandon(r, out);
      return f.lines[i].code;
    }
  }
  if (!read_ok) {
    crt::replace_abandon(r, out);
    return codes.in_close;
  }
  crt::setmode(out, crt::kOBinary);
  crt::fwrite(tail.data(), 1, tail.size(), out);  // a failure shows in the close below
  switch (crt::replace_close(r, out)) {
    case crt::kReplaced:
      return 0;
    case crt::kReplaceBackup:
      return codes.backup_rename;
    case crt::kReplaceInstall:
      return codes.name_rename;
    default:
      return codes.temp_close;
  }
}

}  // namespace

int add_autoexec(const char* src_dir, const char* dest_dir) {
  Names n(dest_dir, "AUTOEXEC", "BAT");
  crt::File* in = nullptr;
  if (!open_startup(n.file, &in)) return kAutoexecCodes.in_close;
  if (!in) return 0;  // none: nothing to add to
  return rewrite(n, kAutoexecCodes, in, filter_autoexec, src_dir ? src_dir : "");
}

int add_config(const char* szNewPath, const char* szPath) {
  Names n(szPath, "CONFIG", "SYS");
  crt::File* in = nullptr;
  if (!open_startup(n.file, &in)) return kConfigCodes.in_close;
  return rewrite(n, kConfigCodes, in, filter_config, szNewPath ? szNewPath : "");
}

}  // namespace inst
