/*
 * Makes, reads and checks the token that admits a request, and parses the address to listen on.
 * The token comes from make_token, or from token_from_file, which calls make_token when the file
 * does not exist yet. authorized then compares it with the three places where a request may carry
 * it, and cookie_value builds the header that makes a browser send it back. The functions keep no
 * state between calls.
 */
#include "pc/frontend/web/access.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "pc/settings.h"
#include "util/text.h"

namespace pc::web {

namespace {

// An empty string is refused, so std::stoi after this check always has digits to convert.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Dotted quad, each part 0-255 without leading zeros beyond "0".
bool ipv4(std::string_view s) {
  int parts = 0;
  while (true) {
    size_t dot = s.find('.');
    std::string_view part = s.substr(0, dot);
    // The length is limited before std::stoi, so the conversion cannot overflow: "256" passes here
    // and fails below, "01" fails here. A trailing dot leaves an empty last part, which is refused
    // too.
    if (!all_digits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    s.remove_prefix(dot + 1);
  }
  return parts == 4;
}

}  // namespace

std::string make_token(std::string* error) {
  unsigned char bytes[kTokenBytes];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may be interrupted or return fewer bytes than asked, so the loop continues from
    // got until the array is full.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = std::string("cannot read the random source: ") + std::strerror(errno);
      return {};
    }
    got += size_t(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) t += kHex[b >> 4], t += kHex[b & 15];
  return t;
}

bool token_well_formed(std::string_view token) {
  if (token.size() < kTokenMinChars || token.size() > kTokenMaxChars) return false;
  // The cast matters: std::isalnum is undefined for a negative char.
  for (char c : token)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

bool token_matches(std::string_view given, std::string_view token) {
  if (token.empty() || given.size() != token.size()) return false;
  unsigned char diff = 0;
  // The differences of all pairs are gathered without stopping at the first. The equal lengths
  // checked above keep given[i] in range.
  for (size_t i = 0; i < token.size(); ++i) diff |= uint8_t(given[i] ^ token[i]);
  return diff == 0;
}

std::string_view bearer_token(std::string_view authorization) {
  authorization = util::trim(authorization, " \t");
  constexpr std::string_view kScheme = "bearer ";
  // The value is already trimmed, so a bare "Bearer " is down to six characters and ends here. The
  // scheme is compared without regard to case, but the token keeps its own.
  if (authorization.size() <= kScheme.size() ||
      lower(authorization.substr(0, kScheme.size())) != kScheme)
    return {};
  return util::trim(authorization.substr(kScheme.size()), " \t");
}

bool authorized(const Presented& p, std::string_view token) {
  return token_matches(p.cookie, token) || token_matches(p.query, token) ||
         token_matches(bearer_token(p.authorization), token);
}

std::string cookie_name(int port) {
  return "inkdesk_" + std::to_string(port);
}

std::string cookie_value(int port, std::string_view token, bool tls) {
  std::string v =
      cookie_name(port) + "=" + std::string(token) + "; Path=/; HttpOnly; SameSite=Strict";
  if (tls) v += "; Secure";
  return v;
}

bool origin_allowed(std::string_view origin, std::string_view host, bool tls) {
  if (origin.empty() || host.empty()) return false;
  return lower(origin) == std::string(tls ? "https://" : "http://") + lower(host);
}

bool parse_listen(std::string_view text, ListenAddress* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "\"" + quoted(text) + "\": " + why;
    return false;
  };
  text = util::trim(text, " \t");
  // The last colon splits the text, so "::1:80" gives the host "::1", which ipv4 refuses.
  size_t colon = text.rfind(':');
  std::string_view host = colon == std::string_view::npos ? "" : text.substr(0, colon);
  std::string_view port = colon == std::string_view::npos ? text : text.substr(colon + 1);
  // Five digits at most keep std::stoi within int. *out is written only after both checks, so a
  // failure leaves it as it was.
  if (!all_digits(port) || port.size() > 5 || std::stoi(std::string(port)) > 65535)
    return fail("expected [ADDRESS:]PORT with a port of 0 to 65535");
  if (colon != std::string_view::npos && !ipv4(host))
    return fail("expected an IPv4 address before the port, such as 127.0.0.1 or 0.0.0.0");
  out->host = colon == std::string_view::npos ? "127.0.0.1" : std::string(host);
  out->port = std::stoi(std::string(port));
  return true;
}

std::string url_host(const ListenAddress& a) {
  if (a.host != "0.0.0.0") return a.host;
  char name[256] = {};
  // The buffer is zeroed and its last byte withheld, so a cut name still ends in a zero.
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return a.host;
  return name;
}

bool token_from_file(const std::string& path, std::string* token, bool* created,
                     std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "token file " + path + ": " + why;
    return false;
  };
  *created = false;
  std::string text, why;
  struct stat st;
  // lstat does not follow a symbolic link, so a link fails the regular-file test below. Only
  // ENOENT leads to a new file; other errors end the call.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail(std::strerror(errno));
    std::string fresh = make_token(&why);
    if (fresh.empty()) return fail(why);
    // O_EXCL makes this fail if something has appeared at the path since lstat, so an existing
    // file is never overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail(std::string("cannot create it: ") + std::strerror(errno));
    std::string line = fresh + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    // close stands first in the expression so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    // A partly written file is removed, or the next start would read a cut token from it.
    if (!ok) {
      ::unlink(path.c_str());
      return fail("cannot write it");
    }
    *token = fresh;
    *created = true;
    return true;
  }
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // A single group or other bit is enough to refuse: 0600 passes, 0640 does not.
  if (st.st_mode & (S_IRWXG | S_IRWXO)) return fail("others may read it (chmod 600 " + path + ")");
  if (!read_host_text(path, 4096, &text, &why)) return fail(why);
  std::string_view t = util::trim(text, " \t\r\n");
  if (!token_well_formed(t))
    return fail("expected one token of " + std::to_string(kTokenMinChars) + " to " +
                std::to_string(kTokenMaxChars) + " letters, digits, - or _");
  *token = std::string(t);
  return true;
}

}  // namespace pc::web
