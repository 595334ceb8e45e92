#include "capture/SettleRule.h"

#include <stdexcept>

std::string FormatSeenFile(const SeenFile& file) {
  return file.seen ? std::to_string(file.size) + "," + std::to_string(file.time) : std::string();
}

SeenFile ParseSeenFile(const std::string& text) {
  const std::string::size_type comma = text.find(',');
  if (comma == std::string::npos) return {};
  const std::string size = text.substr(0, comma);
  const std::string time = text.substr(comma + 1);
  for (const std::string* part : {&size, &time}) {
    if (part->empty() || part->size() > 20 || part->find_first_not_of("0123456789") != std::string::npos) return {};
  }
  try {
    return SeenFile{true, std::stoull(size), std::stoull(time)};
  } catch (const std::out_of_range&) {
    return {};
  }
}

bool IsSeenVersion(const SeenFile& seen, std::uint64_t size, std::uint64_t time) {
  return seen.seen && seen.size == size && seen.time == time;
}

bool SettleTracker::Observe(const std::optional<FileObservation>& now, SeenFile& seen) {
  // An absent file, or one that a writer holds, starts the watch afresh: the
  // first tick after the writer lets go only takes a first look.
  if (!now || now->heldForWriting) {
    previous_.reset();
    steadyTicks_ = 0;
    return false;
  }
  const bool same = previous_ && previous_->size == now->size && previous_->time == now->time;
  steadyTicks_ = same ? steadyTicks_ + 1 : 0;
  previous_ = Stamp{now->size, now->time};
  if (IsSeenVersion(seen, now->size, now->time)) return false;
  if (steadyTicks_ < (now->complete ? 1 : 2)) return false;
  seen = SeenFile{true, now->size, now->time};
  return true;
}
