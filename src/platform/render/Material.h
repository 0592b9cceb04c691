#pragma once
// A material: the texture properties its shader declares, by name ("_MainTex"), each holding
// a texture or nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PixelTexture.h"

namespace eng {

class Material {
 public:
  /// A material whose shader declares these texture properties.
  explicit Material(std::vector<std::string> properties = {"_MainTex"});
  /// Whether the shader declares the property.
  bool hasProperty(std::string_view name) const;
  /// The texture in the property, or null (also for an undeclared property).
  std::shared_ptr<PixelTexture> texture(std::string_view name) const;
  /// Puts a texture into a declared property; ignored for an undeclared one.
  void setTexture(std::string_view name, std::shared_ptr<PixelTexture> texture);

 private:
  std::map<std::string, std::shared_ptr<PixelTexture>, std::less<>> slots_;
};

}  // namespace eng
