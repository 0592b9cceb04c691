#include "platform/render/Material.h"

namespace eng {

Material::Material(std::vector<std::string> properties) {
  for (auto& p : properties) slots_.emplace(std::move(p), nullptr);
}

bool Material::hasProperty(std::string_view name) const { return slots_.find(name) != slots_.end(); }

std::shared_ptr<PixelTexture> Material::texture(std::string_view name) const {
  const auto it = slots_.find(name);
  return it == slots_.end() ? nullptr : it->second;
}

void Material::setTexture(std::string_view name, std::shared_ptr<PixelTexture> texture) {
  if (auto it = slots_.find(name); it != slots_.end()) it->second = std::move(texture);
}

}  // namespace eng
