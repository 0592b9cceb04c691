#include "autoplay/CardsPlayer.h"

#include <map>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/render/SpriteAsset.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

constexpr int kCards = 12;
// Turned cards show their faces for a second before they turn back: past that, nothing is coming.
constexpr int kMostWaits = 20;

std::string cardPath(int i) { return "Cards/" + std::to_string(i); }

}  // namespace

std::string CardsPlayer::plan() {
  if (std::string flow = miniGameFlow(); !flow.empty()) return flow;
  // The cards that take a tap (their collider on), by face.
  std::map<std::string, std::vector<int>> faces;
  std::vector<int> open;
  for (int i = 0; i < kCards; ++i) {
    const eng::GameObject* card = object(cardPath(i));
    const auto* box = card ? card->get<eng::BoxCollider2D>() : nullptr;
    const auto* face = card ? card->get<eng::SpriteRenderer>() : nullptr;
    if (!box || !box->enabled() || !face || !face->sprite()) continue;
    faces[face->sprite()->path].push_back(i);
    open.push_back(i);
  }
  std::vector<std::pair<int, int>> pairs;
  for (const auto& [face, cards] : faces)
    if (cards.size() >= 2) pairs.push_back({cards[0], cards[1]});
  // A card of each pair still showing its face after a miss takes no tap yet: wait for it. A face
  // that stays up for good (a card turned by an earlier player or a person) waits for its partner.
  if (pairs.empty()) {
    if (open.empty() || ++waits_ < kMostWaits) {
      hand_.wait(0.1f);
      return "wait";
    }
    waits_ = 0;
    hand_.tapObject(cardPath(open[static_cast<size_t>(random_.range(0, static_cast<int>(open.size())))]));
    hand_.wait(0.45f);
    return "a card alone";
  }
  waits_ = 0;
  std::pair<int, int> two;
  if (open.size() > 2 && chance(5)) {  // a guess that misses, as a child's would
    const int a = random_.range(0, static_cast<int>(open.size()));
    const int b = (a + random_.range(1, static_cast<int>(open.size()))) % static_cast<int>(open.size());
    two = {open[static_cast<size_t>(a)], open[static_cast<size_t>(b)]};
  } else {
    two = pairs[static_cast<size_t>(random_.range(0, static_cast<int>(pairs.size())))];
  }
  hand_.tapObject(cardPath(two.first));
  hand_.wait(random_.range(0.1f, 0.4f));
  hand_.tapObject(cardPath(two.second));
  hand_.wait(0.45f);
  return "cards " + std::to_string(two.first) + "-" + std::to_string(two.second);
}

}  // namespace game
