// The vocabulary of the advertising layer: formats, sizes, positions, rewards, requests and the
// events ads raise. Shaped like a mobile advertising SDK so that a real one fits behind it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdPosition { Top, Bottom };

// A banner size. SmartBanner: the whole screen width, with a height the network picks from the
// screen (see SmartBannerHeight).
struct AdSize {
  int width = 0;  // density-independent units; ignored for the smart banner
  int height = 0;
  bool fullWidth = false;
  static AdSize SmartBanner() { return {0, 0, true}; }
  static AdSize Banner() { return {320, 50, false}; }
};

// Height in screen pixels of a full-width banner: 90, 50 or 32 density-independent units for
// screens taller than 720, taller than 400, or smaller (in units), at dpi / 160 pixels per
// unit. A screen of unknown density (0) gets no banner space.
float SmartBannerHeight(int screenHeightPixels, float dpi);

struct Reward {
  std::string type;
  double amount = 0;
};

struct AdFailedToLoadEventArgs {
  std::string message;
};

// A built request: the extras the ad network receives with a load.
struct AdRequest {
  std::map<std::string, std::string> extras;
  bool operator==(const AdRequest&) const = default;
};

class AdRequestBuilder {
public:
  AdRequestBuilder& AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
  }
  AdRequest Build() const { return request_; }

private:
  AdRequest request_;
};

// An event of an ad: handlers subscribe with +=, and are called in subscription order, always
// on the main thread during the frame loop.
template <class... Args>
class AdEvent {
public:
  using Handler = std::function<void(const Args&...)>;

  int operator+=(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  size_t handlerCount() const { return handlers_.size(); }

  // Calls the handlers subscribed when the event began; a handler may subscribe others.
  void Raise(const Args&... args) const {
    const auto handlers = handlers_;
    for (const auto& h : handlers)
      if (h.second) h.second(args...);
  }

private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace engine::ads
