#pragma once
// What an unpacking has written but not yet put in place: files under temporary names beside
// their final places, and the folders made for them. Whatever is not put in place is removed
// again, and only what this staging made itself: a temporary is created on the host with O_EXCL
// under a name that nothing in its folder and no entry of the archive has, and it is removed
// only while it is still the file that was made.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pc {
class Dos;
}

namespace pkunzjr {

class Staging {
 public:
  explicit Staging(pc::Dos& dos) : dos_(dos) {}
  ~Staging() { discard(); }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  // A DOS path (upper case) that no temporary may take: an entry's final name, or a folder above
  // one.
  void reserve(const std::string& dos_path) { reserved_.insert(dos_path); }

  // Makes each missing folder of a DOS path, the path itself too when want_last; false with the
  // reason.
  bool make_folders(const std::string& full, bool want_last, std::string* why);

  // A new temporary beside final_dos, open for writing through the DOS handles (so a full drive
  // shows as it does to any program); false with the reason.
  bool open(const std::string& final_dos, std::string* why);
  // Appends to the open temporary; false when the drive took less than all of it or refused it.
  bool write(const char* p, size_t n);
  // Closes the open temporary, to be put over final_host (tag names it to commit's caller).
  bool close(const std::string& final_host, bool executable, size_t tag, std::string* why);

  // Puts every closed temporary over its final name, in the order they were closed, calling
  // done with each one's tag; the folders made stay from then on. False at the first that
  // cannot be put in place (its tag in *failed, the reason in *why); those after it stay staged.
  bool commit(const std::function<void(size_t)>& done, size_t* failed, std::string* why);
  // Removes every temporary not put in place, and the folders made since the last commit, as
  // far as they are empty.
  void discard();

 private:
  struct Made {
    std::string host;
    dev_t dev = 0;
    ino_t ino = 0;
  };
  struct Staged {
    Made temp;
    std::string final_host;
    bool executable = false;
    size_t tag = 0;
  };
  void remove_own(const Made& m);
  void close_handle();

  pc::Dos& dos_;
  std::set<std::string> reserved_;
  std::vector<std::string> folders_;  // host paths, in the order they were made
  std::vector<Staged> staged_;
  Made open_;        // the temporary being written
  int handle_ = -1;  // its DOS handle
  unsigned serial_ = 0;
};

}  // namespace pkunzjr
