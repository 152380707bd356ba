// The real inkctl (and the tessasim daemon) as child processes of a test, in a folder of their
// own: machine settings with the virtual clock and a trace, the output and the exit status.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ctltest {

struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err, trace;
};

// A program running in a folder with its standard output and error on pipes, or its output
// into the file out_path when one is given.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::filesystem::path& folder,
        const std::string& inkpc_config, const std::string& out_path = "");
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running() const { return pid_ > 0; }
  // Reads until standard output (or error) holds text after what was taken before, at most ms
  // without a new byte; the text up to and including it, "" when it did not come.
  std::string out_until(const std::string& text, int ms);
  bool err_holds(const std::string& text, int ms);
  void signal(int sig);
  // Reads what is left and waits for the end.
  Result finish();

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
  size_t out_taken_ = 0;
  bool read_some(int ms);
};

// A private folder with machine settings for inkctl, which runs in it; extra_ini is appended
// to them.
class Box {
 public:
  explicit Box(const std::string& extra_ini = "");
  ~Box();
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  std::filesystem::path root() const { return root_; }
  std::string settings() const { return (root_ / "inkpc.ini").string(); }
  // inkctl with these arguments, run to its end; trace is what it left.
  Result run(const std::vector<std::string>& args) const;
  Child start(const std::vector<std::string>& args, const std::string& out_path = "") const;
  std::string trace() const;

 private:
  std::filesystem::path root_;
};

// A tessasim daemon on a socket in the box, with its state words; ready once it listens.
class Daemon {
 public:
  Daemon(const Box& box, const std::string& state);
  bool ready() const { return ready_; }
  std::string endpoint() const { return "sim:" + socket_; }
  // State words sent as tessasim ctl sends them; the reply.
  std::string ctl(const std::string& words) const;

 private:
  std::string socket_;
  Child child_;
  bool ready_ = false;
};

std::string inkctl_path();
// An answer with its endpoint left out (the "Endpoint:" line, the "endpoint" key), to hold the
// answers about one printer through two endpoints side by side.
std::string without_endpoint(const std::string& out);
// The lines of a trace that hold text, whole.
std::vector<std::string> lines_with(const std::string& trace, const std::string& text);
// The bytes of a trace line after its time and device word ("bidi1 write a5 ...").
std::vector<std::string> wire(const std::string& trace, const std::string& what);

}  // namespace ctltest
