#pragma once
// The installation: the target drive and directory, the unpacking of the panel's archive by the
// outside unzip tool, the start-up file edits, the port choice written into the unpacked
// configuration, and the completion screen.
#include <cstdint>

namespace inst {

// Runs the installation. Returns only when it did not complete, with its message on the result
// line; on success the completion screen ends the program.
void start_install();

// The target drive and directory: 0 made and current, 1 it exists already, 2 not enough free
// space, 3 the drive or the directory is unusable (not a fixed disk, no drive information, a
// file of that name or a parent that is missing).
int finddriveandpath();

// Unpacks program_name from source_path (with its "\") into dest_path (with its "\"): 0 done,
// 1 the archive or the tool is missing, the tool could not run or reported a failure, 2 not
// enough memory for it.
int unzip_program(const char* program_name, const char* source_path, const char* dest_path);

// shutdown 1: standard output into szDest + "\PKUNZ.MSG"; 0: back to where it went before.
// 1 done, 0 failed.
int shutdown_stdout(int shutdown, const char* szDest);

// Memory a child program could have, counting free blocks of at least ulMinSize bytes.
long FarHeapSize(unsigned long ulMinSize);

void reset_procedure_for_tests();

}  // namespace inst
