// Opening addresses outside the game: web pages (http and https only) and app-store pages in
// the store's own address form from the configuration, whose scheme must be http, https or an
// app store's own (market, itms-apps, ms-windows-store). Anything else (javascript:, file:,
// smb:, ms-msdt:, intents, addresses with spaces or control characters, userinfo tricks such
// as "http://shop.example@evil.example") is refused with a log line and never reaches the
// system.
//
// The system opener is SDL_OpenURL. Headless runs (SDL_VIDEODRIVER offscreen or dummy) and
// tests record addresses instead of opening them; SetUrlOpener replaces the opener.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why an address may not be opened; empty when it may. storeForm is the configured store
// address form ("market://details?id={id}"); an address matching it with any application
// identifier in place of "{id}" is accepted.
std::string UrlRefusal(std::string_view url, std::string_view storeForm);

// Opens a web or store address after checking it; false (with a log line) when refused or
// when the opener fails. onOpened runs once the address has been handed to the opener (after
// the gate, if there is one).
bool OpenURL(std::string_view url, std::function<void()> onOpened = nullptr);
// Opens this application's page in the app store: the configured form with its identifier.
bool OpenStorePage();
// The address OpenStorePage opens; empty when the form or the identifier is missing.
std::string StorePageAddress();

// Every address handed to the opener since the last clear, in order.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

// A gate every accepted address passes before it is opened (the game's grown-ups' gate):
// called with the address and the step that opens it, which it runs later or never. OpenURL
// then returns true once the address is handed to the gate. nullptr removes it.
using UrlGate = std::function<void(const std::string& url, std::function<void()> open)>;
void SetUrlGate(UrlGate gate);

// Replaces the system opener (nullptr restores it). The opener returns whether it succeeded.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace engine
