// The C run time's drive, directory and directory-search calls, on interrupt 21h as the DOS
// libraries made them.
#include <cstring>

#include "pc/dos/crt.h"

namespace pc::crt {

namespace {

Regs call(uint16_t ax, void* dsdx = nullptr, uint16_t dx = 0, uint16_t cx = 0) {
  Regs r;
  r.ax = ax;
  r.dx = dx;
  r.cx = cx;
  int21(r, dsdx);
  return r;
}

// The disk transfer area the search fills: attribute at 15h, time, date, size, name at 1Eh.
constexpr size_t kDta = 43;

void from_dta(const uint8_t* dta, ffblk* f) {
  f->ff_attrib = dta[0x15];
  f->ff_ftime = uint16_t(dta[0x16] | dta[0x17] << 8);
  f->ff_fdate = uint16_t(dta[0x18] | dta[0x19] << 8);
  f->ff_fsize = uint32_t(dta[0x1A]) | uint32_t(dta[0x1B]) << 8 | uint32_t(dta[0x1C]) << 16 |
                uint32_t(dta[0x1D]) << 24;
  std::memcpy(f->ff_name, dta + 0x1E, sizeof f->ff_name);
  f->ff_name[sizeof f->ff_name - 1] = '\0';
}

int search(uint16_t ax, const char* pattern, ffblk* f, int attrib) {
  if (!f) return -1;
  uint8_t dta[kDta] = {};
  call(0x1A00, dta);
  Regs r = call(ax, const_cast<char*>(pattern), 0, uint16_t(attrib));
  call(0x1A00, nullptr);  // back to the default area: this one is about to go
  if (r.cf) return -1;
  from_dta(dta, f);
  return 0;
}

}  // namespace

int getdisk() {
  return call(0x1900).al();
}

int setdisk(int drive) {
  return call(0x0E00, nullptr, uint16_t(drive & 0xFF)).al();
}

int getcurdir(int drive, char* dir) {
  if (!dir) return -1;
  return call(0x4700, dir, uint16_t(drive & 0xFF)).cf ? -1 : 0;
}

void getdfree(unsigned char drive, dfree* d) {
  if (!d) return;
  Regs r = call(0x3600, nullptr, drive);
  d->df_sclus = r.ax;
  d->df_avail = r.bx;
  d->df_bsec = r.cx;
  d->df_total = r.dx;
}

int findfirst(const char* pattern, ffblk* f, int attrib) {
  if (!pattern) return -1;
  return search(0x4E00, pattern, f, attrib);
}

int findnext(ffblk* f) {
  return search(0x4F00, nullptr, f, 0);
}

}  // namespace pc::crt
