#pragma once
// The version the tools of this project report with --version.
namespace tools {

constexpr const char* kVersion = "1.0";

}  // namespace tools
