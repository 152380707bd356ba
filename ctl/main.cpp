// inkctl: the printer link of the control panel from a shell, for scripts and monitoring. It runs
// on the emulated PC as a tool with no screen: the machine settings (INKPC_CONFIG) give the
// ports, and --port and --endpoint choose among them.
#include <string>

#include "ctl/args.h"
#include "ctl/commands.h"
#include "ctl/output.h"
#include "ctl/usage.h"
#include "ink_version.h"
#include "pc/run.h"
#include "pc/settings.h"

namespace {

ctl::Invocation g_invocation;
bool g_ran = false;  // the machine was built and the command started

int inkctl_main(int, char**) {
  g_ran = true;
  return ctl::run_command(g_invocation);
}

int inkctl(int argc, char** argv) {
  ctl::Failure failure;
  const bool parsed = ctl::parse_args(argc, argv, &g_invocation, &failure);
  switch (g_invocation.question) {  // answered whatever else the line holds
    case ctl::Question::help:
      ctl::put_out(util::help_text(ctl::usage_doc()));
      return ctl::kExitOk;
    case ctl::Question::version:
      ctl::put_out(std::string("inkctl ") + INK_VERSION + "\n");
      return ctl::kExitOk;
    case ctl::Question::none:
      break;
  }
  const bool check = g_invocation.command == "check";
  if (!parsed)
    return check ? ctl::check_failure(g_invocation, failure) : ctl::fail(g_invocation, failure);
  pc::ToolOptions options;
  options.trace = true;
  options.unreachable_ports = true;
  options.adjust = [](pc::Settings& s, std::string*) {
    const ctl::Invocation& inv = g_invocation;
    if (!inv.endpoint.empty())
      s.set("lpt" + std::to_string(inv.port), "endpoint", ctl::endpoint_setting(inv.endpoint));
    return true;
  };
  const int status = pc::run_tool(argc, argv, inkctl_main, options);
  // The machine settings kept the check from being made; what was wrong is said above.
  if (check && !g_ran)
    return ctl::check_failure(g_invocation,
                              {ctl::kExitUsage, "setup", "the machine settings cannot be used"});
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = ctl::close_output(inkctl(argc, argv));
  // A check whose line could not be written has told the monitoring nothing.
  return g_invocation.command == "check" && ctl::output_lost() ? ctl::kCheckUnknown : status;
}
