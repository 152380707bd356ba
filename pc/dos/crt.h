#pragma once
// The DOS C run time's file streams and file-name calls, on the emulated DOS drives. Paths are DOS
// paths ("C:\QX2740\inkdesk.cfg", "inkdesk.hlp", "A:README"), resolved case-insensitively inside
// their drive's folder and never outside it. Text mode ("r", "w", "rt", "wt", "a") translates
// CR LF to LF on reading (and ends at Ctrl-Z) and LF to CR LF on writing; binary mode ("rb",
// "wb", "r+b", ...) does not. Results follow the C library: nullptr / EOF (-1) / non-zero on
// failure; a write that does not reach the file (a full disk's short count) is a failure of the
// call that found it (fputc, fputs, fprintf, fwrite, fflush, fclose) and sets ferror.
#include <cstddef>
#include <cstdint>

namespace pc::crt {

constexpr int kEOF = -1;

struct File;  // opaque stream

File* fopen(const char* dospath, const char* mode);
int fclose(File* f);
int fgetc(File* f);
char* fgets(char* buf, int n, File* f);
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

}  // namespace pc::crt
