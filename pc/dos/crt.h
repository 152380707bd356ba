#pragma once
// The DOS C run time's file streams and file-name calls, on the emulated DOS drives. Paths are DOS
// paths ("C:\QX2740\inkdesk.cfg", "inkdesk.hlp", "A:README"), resolved case-insensitively inside
// their drive's folder and never outside it. Text mode ("r", "w", "rt", "wt", "a") translates
// CR LF to LF on reading (and ends at Ctrl-Z) and LF to CR LF on writing; binary mode ("rb",
// "wb", "r+b", ...) does not. Results follow the C library: nullptr / EOF (-1) / non-zero on
// failure; a write that does not reach the file (a full disk's short count) is a failure of the
// call that found it (fputc, fputs, fprintf, fwrite, fflush, fclose) and sets ferror.
// Below them, the drive, handle and child-program calls the installer makes.
#include <cstddef>
#include <cstdint>

#include "pc/services.h"

namespace pc::crt {

constexpr int kEOF = -1;

struct File;  // opaque stream

File* fopen(const char* dospath, const char* mode);
int fclose(File* f);
int fgetc(File* f);
char* fgets(char* buf, int n, File* f);
// fgets for lines that may hold NUL bytes: how many bytes it read (0 at the end of the file).
int fgetline(char* buf, int n, File* f);
int fputc(int c, File* f);
int fputs(const char* s, File* f);
int fprintf(File* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
size_t fread(void* buf, size_t size, size_t count, File* f);
size_t fwrite(const void* buf, size_t size, size_t count, File* f);
int feof(File* f);
int ferror(File* f);     // non-zero once a read or write of the stream failed
void clearerr(File* f);  // forgets the end of file and the error
int fflush(File* f);     // nullptr flushes every stream
// Flushes the stream and commits its file (interrupt 21h, 68h): 0 once the bytes are on the disk.
int fcommit(File* f);
// Switches the stream's translation; the previous mode, or -1. A text reader that stopped at a
// Ctrl-Z reads on from it in binary mode.
constexpr int kOText = 0x4000, kOBinary = 0x8000;
int setmode(File* f, int mode);
int fseek(File* f, long offset, int whence);  // whence 0 start, 1 current, 2 end; 0 or -1
long ftell(File* f);                          // -1 on failure

int remove(const char* dospath);               // 0 or -1
int rename(const char* from, const char* to);  // 0 or -1; fails when `to` exists, as DOS does
int mkdir(const char* dospath);                // 0 or -1 (also when it exists already)
int rmdir(const char* dospath);                // 0 or -1; only an empty directory
int chdir(const char* dospath);                // 0 or -1; the path's drive's directory

// ---- Drives, directories and the directory search (crt_disk.cpp) ----------------------------

int getdisk();                        // the current drive, 0 = A:
int setdisk(int drive);               // makes drive (0 = A:) current; the number of drive letters
int getcurdir(int drive, char* dir);  // drive 0 the current, 1 A:; 64 bytes ("QX2740"); 0 or -1

// The free-space record: clusters free and in all, bytes a sector, sectors a cluster.
struct dfree {
  uint16_t df_avail = 0, df_total = 0, df_bsec = 0, df_sclus = 0;
};
void getdfree(unsigned char drive, dfree* d);  // drive 0 the current, 1 A:; df_sclus 0xFFFF: none

// One match of a directory search. The search goes on from the last findfirst, as in DOS.
struct ffblk {
  uint8_t ff_attrib = 0;  // 0x10 directory, 0x20 file
  uint16_t ff_ftime = 0, ff_fdate = 0;
  uint32_t ff_fsize = 0;
  char ff_name[13] = {};
};
constexpr int kFaDirec = 0x10;                             // findfirst: directories too
int findfirst(const char* pattern, ffblk* f, int attrib);  // 0, or -1 when nothing matches
int findnext(ffblk* f);                                    // 0, or -1 when no more match

// ---- Handles (crt_handles.cpp): the DOS handles themselves, as open() and dup() give them -------

constexpr int kORead = 0, kOWrite = 1, kOReadWrite = 2;  // one of these,
constexpr int kOCreate = 0x0100, kOTrunc = 0x0200;       // with these added as wanted
int open(const char* dospath, int flags);                // a handle, or -1
int close(int handle);                                   // 0 or -1
int dup(int handle);               // a second handle for the same open file, or -1
int dup2(int handle, int target);  // target becomes handle's file, closing its own; 0/-1

// ---- Child programs and memory (crt_process.cpp), critical errors (dos_critical.cpp) ------------

// Runs the program and waits for it: its exit status (256 or more when it did not end by itself:
// killed, or crashed), or -1 when it could not be started. The
// arguments after argv[0] make the command tail, joined by single blanks (at most 126 characters).
int spawnv(const char* dospath, const char* const argv[]);
int spawnl(const char* dospath, const char* arg0, ...);  // the arguments listed, nullptr last

void harderr(CriticalHandler handler);  // installs the interrupt 24h handler (services.h)
void hardresume(int answer);            // inside the handler: the answer for DOS (1 retry)

// Memory a child program could have: the machine's [memory] free, 512 KB when it is not set.
uint32_t farcoreleft();

}  // namespace pc::crt
