/*
 * Checks an address and, when it is accepted, opens it. OpenURL asks UrlRefusal for a reason to
 * refuse, then wraps the opening in a step that runs at once or is handed to the gate. That step
 * ends in OpenNow, which records the address and calls the replaceable opener or SystemOpen.
 * OpenStorePage builds its address from the configured form and takes the same path. The opener,
 * the gate and the record are shared by the whole program and stay until they are replaced or
 * cleared.
 */
#include "platform/services/open_url.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/system_open.h"

namespace engine {
namespace {
constexpr size_t kMaxUrlLength = 2048;  // browsers and stores cut longer addresses anyway
constexpr std::string_view kIdPlaceholder = "{id}";

// Grows with each opening until ClearOpenedUrls.
std::vector<std::string> g_opened;
UrlOpener g_opener;
UrlGate g_gate;

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
// Compares ranges instead of calling isalnum, so the result is ASCII only whatever the locale.
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Only the characters an address may carry unescaped; everything else must be %-encoded.
std::string CharacterRefusal(std::string_view url) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    if (c == '%') {
      // Both digits must exist: in "a%2" the '%' is at 1 and 1 + 2 reaches the size 3, so it is
      // refused.
      if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))
        return "a broken % escape";
      i += 2;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "a control character";
    if (c == ' ') return "a space";
    if (!IsAlnum(c) && kAllowed.find(c) == std::string_view::npos)
      return std::string("the character '") + (u < 0x80 ? std::string(1, c) : "non-ASCII") + "'";
  }
  return "";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme before the first ':' in lower case, or empty when there is none.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  // A ':' further along does not make a scheme: in "shop/a:b" the '/' comes first, so the result
  // is empty. "localhost:80" does give the scheme "localhost", which UrlRefusal then turns down.
  for (size_t i = 1; i < colon; ++i)
    if (!IsAlnum(url[i]) && url[i] != '+' && url[i] != '-' && url[i] != '.') return "";
  return Lower(url.substr(0, colon));
}

// Host names: dot-separated labels of letters, digits and inner hyphens; or an IPv6 literal.
bool IsHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    // The shortest literal, "[::]", has four characters.
    if (host.size() < 4 || host.back() != ']') return false;
    return std::all_of(host.begin() + 1, host.end() - 1,
                       [](char c) { return IsHex(c) || c == ':' || c == '.'; });
  }
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    const std::string_view label = host.substr(start, dot - start);
    // 63 is the DNS limit for one label. The empty-label test refuses "a..b" and also a trailing
    // dot, which leaves an empty last label.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; }))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// `schemeLength` leaves out the ':', hence the + 1. The caller must have found a scheme, or there
// would be no ':' to step over.
std::string WebRefusal(std::string_view url, size_t schemeLength) {
  std::string_view rest = url.substr(schemeLength + 1);
  if (rest.substr(0, 2) != "//") return "no host";
  rest.remove_prefix(2);
  // The authority ends at the first '/', '?' or '#', so an '@' or ':' in the path or query is not
  // taken for a user name or port.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return "a user name before the host";
  std::string_view host = authority;
  // A port follows the last ':' outside an IPv6 literal.
  const size_t colon = authority.rfind(':');
  // In "[::1]:80" no ']' follows the last ':', so "80" is the port; in "[::1]" one does, and the
  // whole authority is the host.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    // The order matters: stoi runs only on one to five digits, at most 99999, so it can neither
    // throw nor overflow.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(port)) > 65535)
      return "a bad port";
    host = authority.substr(0, colon);
  }
  if (!IsHost(host)) return "no valid host";
  return "";
}

// An application identifier as stores have them: letters, digits, '.', '_' and '-'.
bool IsAppId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return IsAlnum(c) || c == '.' || c == '_' || c == '-';
  });
}

// A store form names a web page or an app store's own scheme, and nothing else: a list of
// what to refuse would always miss one (network shares, system handlers, script, local files).
bool IsSafeStoreForm(std::string_view form) {
  static constexpr std::string_view kStores[] = {"market", "itms-apps", "ms-windows-store"};
  const std::string scheme = SchemeOf(form);
  return std::find(std::begin(kStores), std::end(kStores), scheme) != std::end(kStores);
}

bool MatchesStoreForm(std::string_view url, std::string_view form) {
  if (!IsSafeStoreForm(form)) return false;
  const size_t at = form.find(kIdPlaceholder);
  if (at == std::string_view::npos) return url == form;
  const std::string_view prefix = form.substr(0, at);
  const std::string_view suffix = form.substr(at + kIdPlaceholder.size());
  if (url.size() < prefix.size() + suffix.size()) return false;
  if (url.substr(0, prefix.size()) != prefix) return false;
  if (url.substr(url.size() - suffix.size()) != suffix) return false;
  return IsAppId(url.substr(prefix.size(), url.size() - prefix.size() - suffix.size()));
}

// The address as a log line may show it: control characters become '?'.
std::string Printable(std::string_view url) {
  std::string out(url.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Hands an accepted address to the opener and records it.
bool OpenNow(const std::string& address) {
  // Recorded before the opener runs, so an address whose opening fails is listed too. One waiting
  // at the gate is not listed until its step runs.
  g_opened.push_back(address);
  return g_opener ? g_opener(address) : SystemOpen(address);
}
}  // namespace

std::string UrlRefusal(std::string_view url, std::string_view storeForm) {
  if (url.empty()) return "an empty address";
  if (url.size() > kMaxUrlLength) return "an address too long";
  // Comes first, so the parsing below sees only ASCII characters an address may carry.
  if (std::string chars = CharacterRefusal(url); !chars.empty()) return chars;
  const std::string scheme = SchemeOf(url);
  // Web addresses are settled here, whether or not they match the store form.
  if (scheme == "http" || scheme == "https") return WebRefusal(url, scheme.size());
  if (!storeForm.empty() && MatchesStoreForm(url, storeForm)) return "";
  return scheme.empty() ? "no scheme" : "the scheme \"" + scheme + "\"";
}

bool OpenURL(std::string_view url, std::function<void()> onOpened) {
  const std::string refusal = UrlRefusal(url, Application::info().storeAddressForm);
  if (!refusal.empty()) {
    Log("OpenURL refused (" + refusal + "): " + Printable(url));
    return false;
  }
  // An own copy, because the gate may run the step long after the caller's `url` is gone.
  std::string address(url);
  auto open = [address, onOpened = std::move(onOpened)] {
    const bool opened = OpenNow(address);
    if (opened && onOpened) onOpened();
    return opened;
  };
  if (g_gate) {
    // The gate's step returns nothing, so the opener's result is dropped: the caller gets true
    // even if the opening fails later, and then `onOpened` is not run.
    g_gate(address, [open = std::move(open)] { open(); });
    return true;
  }
  return open();
}

// Affects later OpenURL calls; steps already handed out stay with the gate that received them.
void SetUrlGate(UrlGate gate) {
  g_gate = std::move(gate);
}

std::string StorePageAddress() {
  const ApplicationInfo& app = Application::info();
  const size_t at = app.storeAddressForm.find(kIdPlaceholder);
  // The identifier must pass the same test MatchesStoreForm applies, or OpenURL would refuse the
  // address built from it.
  if (at == std::string::npos || !IsAppId(app.identifier)) return "";
  std::string address = app.storeAddressForm;
  address.replace(at, kIdPlaceholder.size(), app.identifier);
  return address;
}

bool OpenStorePage() {
  const std::string address = StorePageAddress();
  if (address.empty()) {
    Log("OpenURL refused: no store address form or application identifier configured");
    return false;
  }
  return OpenURL(address);
}

// Refers to the live list, which later openings and ClearOpenedUrls change; copy it to keep a
// snapshot.
const std::vector<std::string>& OpenedUrls() {
  return g_opened;
}

void ClearOpenedUrls() {
  g_opened.clear();
}

// OpenNow looks the opener up when it runs, so a step still held by a gate uses the new one.
void SetUrlOpener(UrlOpener opener) {
  g_opener = std::move(opener);
}

}  // namespace engine
