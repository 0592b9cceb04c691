#pragma once
// The album of the main menu: the dessert photos, newest first, one at a time
// and large, turned with the arrows or a swipe; a friendly picture where a photo
// cannot be read, and "No desserts yet" when there is none. The bin deletes the
// photo shown once a grown-up has passed the parental gate; in a browser, the
// save button downloads it the same way.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PhotoImage.h"

namespace game {

class PhotoAlbum : public eng::Component {
  RT_COMPONENT(PhotoAlbum)
 public:
  PhotoAlbum();
  void readFields(eng::FieldReader& f) override;
  void start() override;
  void update(float dt) override;

  /// The album button of the main menu: opens on the newest photo.
  void OpenAlbum();
  /// The close button, and the back key.
  void CloseAlbum();
  bool isOpen() const { return open_; }
  /// The newer photo (left arrow, a swipe to the right).
  void AlbumNewer();
  /// The older photo (right arrow, a swipe to the left).
  void AlbumOlder();
  /// The bin: the photo shown goes once a grown-up has passed the parental gate.
  void AlbumBin();
  /// The save button (where the platform can hand files over): the photo shown is downloaded once a
  /// grown-up has passed the parental gate.
  void AlbumSave();

  eng::Ref<eng::GameObject> AlbumBox, AlbumCard, MissingPicture, EmptyState;
  eng::Ref<eng::PhotoImage> AlbumPicture;
  eng::Ref<eng::GameObject> NewerBtn, OlderBtn, BinBtn, SaveBtn;

 private:
  /// Shows photo `index` of names_, the card sliding in from `from` (-1 left, 1 right, 0 none).
  void showPhoto(int index, int from);
  void refresh();
  /// Deletes photo `name` (the one the bin was pressed on) and shows the next one.
  void deletePhoto(const std::string& name);

  std::vector<std::string> names_;
  int index_ = 0;
  bool open_ = false;
  bool swiping_ = false;
  eng::Vec2 swipeFrom_;
};

}  // namespace game
