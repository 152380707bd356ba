#pragma once
// inkctl's help as one document: --help prints it as text and the man page generator as roff,
// so the two cannot drift apart. The commands come from the command table and the settings'
// values from the panel's lists.
#include <string>
#include <vector>

namespace ctl {

struct UsageItem {
  std::string term, text;
};

struct UsageSection {
  std::string title, intro;
  std::vector<UsageItem> items;
};

struct UsageDoc {
  std::string name, version, summary, synopsis, description;
  std::vector<UsageSection> sections;
};

UsageDoc usage_doc();
// The document as --help prints it, lines of at most 79 characters.
std::string help_text(const UsageDoc& doc);

}  // namespace ctl
