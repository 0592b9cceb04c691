#include "platform/render/SvgRoot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

size_t rootTag(const std::string& svg) {
  for (size_t from = 0;;) {
    const size_t tag = svg.find("<svg", from);
    const size_t comment = svg.find("<!--", from);
    if (tag == std::string::npos || comment == std::string::npos || tag < comment) return tag;
    const size_t end = svg.find("-->", comment + 4);
    if (end == std::string::npos) return std::string::npos;
    from = end + 3;
  }
}

// Where the value of `attr` starts in the tag (npos: not there).
size_t valueAt(const std::string& tag, const char* attr) {
  for (const char* sep : {" ", "\n"}) {
    const std::string key = std::string(sep) + attr + "=\"";
    if (const size_t at = tag.find(key); at != std::string::npos) return at + key.size();
  }
  return std::string::npos;
}

// Replaces the value of an attribute the tag has.
bool setValue(std::string& tag, const char* attr, const std::string& value) {
  const size_t at = valueAt(tag, attr);
  const size_t end = at == std::string::npos ? at : tag.find('"', at);
  if (end == std::string::npos) return false;
  tag.replace(at, end - at, value);
  return true;
}

// Percentages in the user space (a gradient's userSpaceOnUse, a length of the view) are read
// against the view box, which a band changes; the art's own percentages are its gradients'.
bool viewIndependent(const std::string& svg) {
  if (svg.find("userSpaceOnUse") != std::string::npos || svg.find("preserveAspectRatio") != std::string::npos) return false;
  for (size_t p = svg.find('%'); p != std::string::npos; p = svg.find('%', p + 1)) {
    const size_t open = svg.rfind('<', p);
    if (open == std::string::npos) return false;
    const std::string name = svg.substr(open + 1, 14);
    if (name.rfind("linearGradient", 0) != 0 && name.rfind("radialGradient", 0) != 0 && name.rfind("stop", 0) != 0)
      return false;
  }
  return true;
}

}  // namespace

SvgRoot::SvgRoot(const std::string& svg) : svg_(svg) {
  start_ = rootTag(svg);
  if (start_ == std::string::npos) return;
  end_ = svg.find('>', start_);
  if (end_ == std::string::npos) {
    start_ = std::string::npos;
    return;
  }
  tag_ = svg.substr(start_, end_ - start_);
}

bool SvgRoot::length(const char* attr, float& out) const {
  const size_t at = valueAt(tag_, attr);
  if (at == std::string::npos) return false;
  const char* start = tag_.c_str() + at;
  char* end = nullptr;
  out = std::strtof(start, &end);
  if (std::strncmp(end, "px", 2) == 0) end += 2;
  return end != start && *end == '"' && std::isfinite(out) && out > 0.0f;
}

std::string SvgRoot::band(int w, int h, int y0, int y1) const {
  float width = 0, height = 0, box[4];
  const size_t at = valueAt(tag_, "viewBox");
  if (w <= 0 || h <= 0 || y0 < 0 || y1 <= y0 || y1 > h || at == std::string::npos || !length("width", width) ||
      !length("height", height))
    return {};
  const char* p = tag_.c_str() + at;
  for (float& v : box) {
    char* end = nullptr;
    v = std::strtof(p, &end);
    if (end == p || !std::isfinite(v)) return {};
    p = end;
    while (*p == ' ' || *p == ',') ++p;
  }
  // A view box of another shape than the canvas is centred in it: such art stays whole.
  if (*p != '"' || box[2] <= 0 || box[3] <= 0 || std::fabs(box[2] / box[3] - width / height) > 1e-4f * width / height ||
      !viewIndependent(svg_))
    return {};
  // The whole picture's scale, as the rasteriser takes it (the smaller of the two), in pixels a user unit.
  const double s = std::min(w / double(width), h / double(height)) * width / box[2];
  char view[160];
  std::snprintf(view, sizeof view, "%.9g %.9g %.9g %.9g", double(box[0]), box[1] + y0 / s, w / s, (y1 - y0) / s);
  std::string tag = tag_;
  if (!setValue(tag, "viewBox", view) || !setValue(tag, "width", std::to_string(w)) ||
      !setValue(tag, "height", std::to_string(y1 - y0)))
    return {};
  return svg_.substr(0, start_) + tag + svg_.substr(end_);
}

std::string SvgRoot::stretched(int w, int h) const {
  if (w <= 0 || h <= 0 || valueAt(tag_, "viewBox") == std::string::npos || valueAt(tag_, "preserveAspectRatio") != std::string::npos)
    return {};
  std::string tag = tag_;
  if (!setValue(tag, "width", std::to_string(w)) || !setValue(tag, "height", std::to_string(h))) return {};
  return svg_.substr(0, start_) + tag + " preserveAspectRatio=\"none\"" + svg_.substr(end_);
}

}  // namespace eng
