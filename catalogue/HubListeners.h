#pragma once
// The listeners of one of the hub's announcements, each under the name its view gives itself.
// The order in which they hear an announcement is the application's to set: the listeners the
// order names come first, in its order; any other follows in the order it registered.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

template <class THandler>
class THubListeners {
 public:
  // Puts Handler under Name, replacing what was there; an empty handler takes the name out (a
  // view that goes away does so).
  void Set(const std::string& Name, THandler Handler) {
    auto It = Find(Name);
    if (!Handler) {
      if (It != FEntries.end()) FEntries.erase(It);
      return;
    }
    if (It != FEntries.end())
      It->second = std::move(Handler);
    else
      FEntries.emplace_back(Name, std::move(Handler));
  }
  void SetOrder(std::vector<std::string> Names) { FOrder = std::move(Names); }
  bool Has(const std::string& Name) const { return Find(Name) != FEntries.end(); }

  // Calls Tell(Handler) for each listener in order. The names are taken first, each handler
  // looked up when its turn comes and copied: a handler may replace itself or another while it
  // runs, and one taken out before its turn is not called.
  template <class TTell>
  void Announce(const TTell& Tell) const {
    for (const std::string& Name : OrderedNames()) {
      auto It = Find(Name);
      if (It == FEntries.end()) continue;
      THandler Handler = It->second;
      Tell(Handler);
    }
  }

  std::vector<std::string> OrderedNames() const {
    std::vector<std::string> Names;
    for (const std::string& N : FOrder)
      if (Has(N)) Names.push_back(N);
    for (const auto& E : FEntries)
      if (std::find(FOrder.begin(), FOrder.end(), E.first) == FOrder.end())
        Names.push_back(E.first);
    return Names;
  }

 private:
  using TEntries = std::vector<std::pair<std::string, THandler>>;
  typename TEntries::iterator Find(const std::string& Name) {
    return std::find_if(FEntries.begin(), FEntries.end(),
                        [&](const auto& E) { return E.first == Name; });
  }
  typename TEntries::const_iterator Find(const std::string& Name) const {
    return std::find_if(FEntries.begin(), FEntries.end(),
                        [&](const auto& E) { return E.first == Name; });
  }

  TEntries FEntries;
  std::vector<std::string> FOrder;
};
