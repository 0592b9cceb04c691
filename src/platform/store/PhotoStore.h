#pragma once
// The dessert photos: PNG files in a folder of the game's data folder, each
// under a name of its own that no later photo ever takes
// ("dessert-YYYYMMDD-HHMMSS-N.png"), with a smaller copy of each in `thumbs/`
// for the album. Saving encodes and writes on a worker thread, atomically
// (AtomicFile), so no frame waits for the disk and a killed game leaves no half
// photo; the temporary files such a kill leaves are removed when the folder is
// opened. A photo that cannot be read is reported by name and skipped, never
// deleted or replaced.
#include <condition_variable>
#include <ctime>
#include <functional>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Image.h"

namespace eng {

class PhotoStore {
 public:
  /// The longer side of a thumbnail, in pixels: big enough for the album to show it large.
  static constexpr int kThumbSide = 512;

  PhotoStore() = default;
  /// Finishes the saves under way first: a photo taken is a photo kept.
  ~PhotoStore();
  PhotoStore(const PhotoStore&) = delete;
  PhotoStore& operator=(const PhotoStore&) = delete;

  /// Keeps the photos in `folder` (empty: none are kept) and removes what interrupted saves left there.
  void open(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  /// Starts saving the picture as a new photo and returns its file name, or "" (with a console
  /// error) when none can be kept. The console line "Photo saved: PATH" or an error naming the file
  /// follows once it is on the disk.
  std::string save(Image image);
  /// The photos' file names, newest first. A folder that cannot be read gives none, with an error.
  std::vector<std::string> list() const;
  /// The photo's thumbnail, made again from the photo where it is missing or damaged; false (with
  /// an error naming the file) when the photo itself cannot be read.
  bool thumbnail(const std::string& name, Image& out);
  /// Deletes a photo and its thumbnail; false (with an error) when the photo stays.
  bool remove(const std::string& name);
  /// Saves started and not yet on the disk.
  int pending() const;
  /// Blocks until every save started has ended.
  void waitIdle();

  /// Where new photos' time stamps come from: the wall clock (null, the default) or a clock that
  /// follows the run (a recording and its replay name the same photos alike).
  void setClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

  /// Whether a file name is a photo's (and where it sorts: its time stamp and counter).
  static bool parseName(const std::string& name, std::string& stamp, long& counter);

 private:
  std::function<std::time_t()> clock_;
  struct Job {
    std::string name;
    Image image;
    bool thumbOnly = false;  // a thumbnail made again: the photo is on the disk already
  };
  void queue(Job job);
  void work();
  void write(const Job& job);
  std::filesystem::path thumbPath(const std::string& name) const;
  bool makeThumbnail(const std::string& name, Image& out);

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::set<std::string> reserved_;  // names of saves under way, taken before their file exists
  int busy_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace eng
