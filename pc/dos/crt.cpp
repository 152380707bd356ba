// The C run time's streams on the DOS handles: buffered, with text-mode translation (CR LF to LF
// and end at Ctrl-Z on reading, LF to CR LF on writing) as the DOS C libraries did it.
#include "pc/dos/crt.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/dos/dos_impl.h"
#include "pc/machine.h"

namespace pc::crt {

namespace {

constexpr int kCtrlZ = 0x1A;

auto& streams() {
  return current().dos().impl().streams;
}

bool valid(const File* f) {
  auto& s = streams();
  return f && f >= s.data() && f < s.data() + s.size() && f->used;
}

bool call(Regs& r, void* dsdx = nullptr, const void* esdi = nullptr) {
  int21(r, dsdx, esdi);
  return !r.cf;
}

bool seek(File* f, long off, uint8_t how, long* pos = nullptr) {
  Regs r;
  r.ax = uint16_t(0x4200 | how);
  r.bx = uint16_t(f->handle);
  r.cx = uint16_t(uint32_t(off) >> 16);
  r.dx = uint16_t(uint32_t(off) & 0xFFFF);
  if (!call(r)) return false;
  if (pos) *pos = long(uint32_t(r.dx) << 16 | r.ax);
  return true;
}

// Writes what waits in the write buffer; appending streams write at the end every time. A short
// count is a full disk: the stream is in error and what did not fit is lost.
bool flush_writes(File* f) {
  if (f->wlen == 0) return true;
  size_t n = f->wlen;
  f->wlen = 0;
  Regs r;
  r.ax = 0x4000;
  r.bx = uint16_t(f->handle);
  r.cx = uint16_t(n);
  if ((f->append && !seek(f, 0, 2)) || !call(r, f->wbuf) || r.ax != n) {
    f->error = true;
    return false;
  }
  return true;
}

// Before writing, give back what was read ahead so the write lands where the reader stands.
bool drop_read_ahead(File* f) {
  size_t ahead = f->rlen - f->rpos;
  f->rpos = f->rlen = 0;
  return ahead == 0 || seek(f, -long(ahead), 1);
}

int peek_raw(File* f) {
  if (f->rpos == f->rlen) {
    if (!flush_writes(f)) return kEOF;
    Regs r;
    r.ax = 0x3F00;
    r.bx = uint16_t(f->handle);
    r.cx = File::kBuf;
    if (!call(r, f->rbuf)) {
      f->error = true;
      return kEOF;
    }
    f->rpos = 0;
    f->rlen = r.ax;
    if (f->rlen == 0) return kEOF;
  }
  return f->rbuf[f->rpos];
}

int get(File* f) {
  // The end of file is kept until a seek or clearerr, as the C standard has it: a reader that
  // calls again at the end costs no DOS read.
  if (f->eof) return kEOF;
  int c = peek_raw(f);
  // Ctrl-Z stays unread, so every later read ends there too.
  if (c == kEOF || (f->text && c == kCtrlZ)) {
    f->eof = true;
    return kEOF;
  }
  ++f->rpos;
  if (f->text && c == '\r' && peek_raw(f) == '\n') {
    ++f->rpos;
    return '\n';
  }
  return c;
}

bool put_raw(File* f, uint8_t b) {
  f->wbuf[f->wlen++] = b;
  return f->wlen < File::kBuf || flush_writes(f);
}

int put(File* f, int c) {
  if (f->rlen && !drop_read_ahead(f)) {
    f->error = true;
    return kEOF;
  }
  if (f->text && c == '\n' && !put_raw(f, '\r')) return kEOF;
  if (!put_raw(f, uint8_t(c))) return kEOF;
  return c & 0xFF;
}

// The bytes get() would give one at a time as they stand, straight from the read buffer: up to
// the first that needs its care (a CR or Ctrl-Z in text mode), at most `max`, and with `line`
// up to and including a LF. Files are read and written a line or a block at a time, and a call
// a byte cost more than the byte.
size_t take_plain(File* f, uint8_t* out, size_t max, bool line) {
  if (f->eof) return 0;
  const uint8_t* p = f->rbuf + f->rpos;
  const size_t n = std::min(max, f->rlen - f->rpos);
  size_t i = 0;
  while (i < n && !(f->text && (p[i] == '\r' || p[i] == kCtrlZ))) {
    out[i] = p[i];
    if (p[i++] == '\n' && line) break;
  }
  f->rpos += i;
  return i;
}

// The bytes put() would take one at a time as they stand, straight into the write buffer: up to
// a LF in text mode, short of the buffer's last place (put() flushes as it fills it), and none
// while read-ahead waits to be given back.
size_t give_plain(File* f, const uint8_t* in, size_t max) {
  if (f->rlen) return 0;
  const size_t n = std::min(max, File::kBuf - 1 - f->wlen);
  size_t i = 0;
  if (f->text)
    while (i < n && in[i] != '\n') ++i;
  else
    i = n;
  std::memcpy(f->wbuf + f->wlen, in, i);
  f->wlen += i;
  return i;
}

// Puts n bytes; how many went (all but on a failure).
size_t put_bytes(File* f, const uint8_t* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    done += give_plain(f, p + done, n - done);
    if (done == n || put(f, p[done]) == kEOF) break;
    ++done;
  }
  return done;
}

// Reads up to n - 1 bytes, to and including a LF, and ends them with a NUL; how many. At the end
// of the file the buffer is left as it was, as fgets leaves it.
int line_piece(File* f, char* buf, int n) {
  int i = 0;
  while (i < n - 1) {
    const size_t k = take_plain(f, reinterpret_cast<uint8_t*>(buf) + i, size_t(n - 1 - i), true);
    i += int(k);
    if ((k && buf[i - 1] == '\n') || i == n - 1) break;
    const int c = get(f);
    if (c == kEOF) break;
    buf[i++] = char(c);
    if (c == '\n') break;
  }
  if (i > 0 || n == 1) buf[i] = '\0';
  return i;
}

// The handle, or minus the DOS error code.
int open_handle(const char* name, uint16_t ax) {
  Regs r;
  r.ax = ax;
  if (!call(r, const_cast<char*>(name))) return -int(r.ax);
  return r.ax;
}

// The text-mode appender's custom: a Ctrl-Z that ends the file would hide what is added after it.
void strip_ctrl_z(File* f) {
  long end = 0;
  if (!seek(f, 0, 2, &end) || end == 0 || !seek(f, -1, 2)) return;
  uint8_t b = 0;
  Regs r;
  r.ax = 0x3F00;
  r.bx = uint16_t(f->handle);
  r.cx = 1;
  if (!call(r, &b) || r.ax != 1 || b != kCtrlZ || !seek(f, -1, 2)) return;
  r = Regs();
  r.ax = 0x4000;
  r.bx = uint16_t(f->handle);
  r.cx = 0;
  call(r, &b);
}

}  // namespace

File* fopen(const char* dospath, const char* mode) {
  if (!dospath || !mode) return nullptr;
  char kind = mode[0];
  if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
  bool plus = false, bin = false, txt = false;
  for (const char* p = mode + 1; *p; ++p) {
    bool* flag = *p == '+' ? &plus : *p == 'b' ? &bin : *p == 't' ? &txt : nullptr;
    if (!flag || *flag) return nullptr;
    *flag = true;
  }
  if (bin && txt) return nullptr;
  File* f = nullptr;
  for (File& s : streams())
    if (!s.used) {
      f = &s;
      break;
    }
  if (!f) return nullptr;

  int h = -1;
  if (kind == 'r') h = open_handle(dospath, plus ? 0x3D02 : 0x3D00);
  if (kind == 'w') h = open_handle(dospath, 0x3C00);
  if (kind == 'a') {
    h = open_handle(dospath, 0x3D02);
    if (h == -kErrFileNotFound) h = open_handle(dospath, 0x3C00);
  }
  if (h < 0) return nullptr;
  *f = File();
  f->used = true;
  f->handle = h;
  f->readable = kind == 'r' || plus;
  f->writable = kind != 'r' || plus;
  f->append = kind == 'a';
  f->text = !bin;
  if (f->append && f->text) strip_ctrl_z(f);
  return f;
}

// A stream that lost written bytes on the way fails its close too, so that one check at the end
// catches every failed write.
int fclose(File* f) {
  if (!valid(f)) return kEOF;
  bool ok = flush_writes(f) && !(f->writable && f->error);
  Regs r;
  r.ax = 0x3E00;
  r.bx = uint16_t(f->handle);
  ok = call(r) && ok;
  f->used = false;
  return ok ? 0 : kEOF;
}

int fgetc(File* f) {
  if (!valid(f) || !f->readable) return kEOF;
  return get(f);
}

char* fgets(char* buf, int n, File* f) {
  if (!buf || n <= 0 || !valid(f) || !f->readable) return nullptr;
  return line_piece(f, buf, n) == 0 && n > 1 ? nullptr : buf;
}

int fgetline(char* buf, int n, File* f) {
  if (!buf || n <= 0 || !valid(f) || !f->readable) return 0;
  return line_piece(f, buf, n);
}

int fputc(int c, File* f) {
  if (!valid(f) || !f->writable) return kEOF;
  return put(f, c);
}

int fputs(const char* s, File* f) {
  if (!s || !valid(f) || !f->writable) return kEOF;
  const size_t n = std::strlen(s);
  return put_bytes(f, reinterpret_cast<const uint8_t*>(s), n) == n ? 0 : kEOF;
}

int fprintf(File* f, const char* fmt, ...) {
  if (!fmt || !valid(f) || !f->writable) return -1;
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return -1;
  }
  std::string text(size_t(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, ap2);
  va_end(ap2);
  return put_bytes(f, reinterpret_cast<const uint8_t*>(text.data()), size_t(n)) == size_t(n) ? n
                                                                                             : -1;
}

size_t fread(void* buf, size_t size, size_t count, File* f) {
  if (!buf || size == 0 || count == 0 || !valid(f) || !f->readable) return 0;
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  auto* p = static_cast<uint8_t*>(buf);
  size_t want = size * count, got = 0;
  while (got < want) {
    got += take_plain(f, p + got, want - got, false);
    if (got == want) break;
    const int c = get(f);
    if (c == kEOF) break;
    p[got++] = uint8_t(c);
  }
  return got / size;
}

size_t fwrite(const void* buf, size_t size, size_t count, File* f) {
  if (!buf || size == 0 || count == 0 || !valid(f) || !f->writable) return 0;
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  const auto* p = static_cast<const uint8_t*>(buf);
  return put_bytes(f, p, size * count) / size;
}

int feof(File* f) {
  return valid(f) && f->eof ? 1 : 0;
}

int fflush(File* f) {
  if (!f) {
    int result = 0;
    for (File& s : streams())
      if (s.used && !flush_writes(&s)) result = kEOF;
    return result;
  }
  if (!valid(f)) return kEOF;
  return flush_writes(f) ? 0 : kEOF;
}

int ferror(File* f) {
  return valid(f) && f->error ? 1 : 0;
}

void clearerr(File* f) {
  if (valid(f)) f->eof = f->error = false;
}

int fcommit(File* f) {
  if (!valid(f) || !flush_writes(f)) return kEOF;
  Regs r;
  r.ax = 0x6800;
  r.bx = uint16_t(f->handle);
  if (!call(r)) {
    f->error = true;
    return kEOF;
  }
  return 0;
}

int setmode(File* f, int mode) {
  if (!valid(f) || (mode != kOText && mode != kOBinary)) return -1;
  int was = f->text ? kOText : kOBinary;
  f->text = mode == kOText;
  f->eof = false;  // a Ctrl-Z that ended the text is a byte like any other now
  return was;
}

int fseek(File* f, long offset, int whence) {
  if (!valid(f) || whence < 0 || whence > 2) return -1;
  if (!flush_writes(f)) return -1;
  if (whence == 1) offset -= long(f->rlen - f->rpos);
  f->rpos = f->rlen = 0;
  if (!seek(f, offset, uint8_t(whence))) return -1;
  f->eof = false;
  return 0;
}

long ftell(File* f) {
  if (!valid(f)) return -1;
  long pos = 0;
  if (!seek(f, 0, 1, &pos)) return -1;
  return pos - long(f->rlen - f->rpos) + long(f->wlen);
}

namespace {
int name_call(uint16_t ax, const char* a, const char* b = nullptr) {
  if (!a) return -1;
  Regs r;
  r.ax = ax;
  return call(r, const_cast<char*>(a), b) ? 0 : -1;
}
}  // namespace

int remove(const char* dospath) {
  return name_call(0x4100, dospath);
}
int rename(const char* from, const char* to) {
  return to ? name_call(0x5600, from, to) : -1;
}
int mkdir(const char* dospath) {
  return name_call(0x3900, dospath);
}
int rmdir(const char* dospath) {
  return name_call(0x3A00, dospath);
}
int chdir(const char* dospath) {
  return name_call(0x3B00, dospath);
}

}  // namespace pc::crt
