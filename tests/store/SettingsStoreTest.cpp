#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/FileBytes.h"

namespace fs = std::filesystem;

namespace {

using test::readBytes;
using test::writeBytes;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("settings-store-" + std::to_string(rd()) + "-" + std::to_string(tick));
    ASSERT_TRUE(fs::create_directory(dir_));
    file_ = dir_ / "settings.json";
    eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level == eng::LogLevel::Warning) warnings_.emplace_back(text);
    });
  }

  void TearDown() override {
    eng::setLogSink({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> warnings_;
};

TEST_F(SettingsStoreTest, FreshStoreReadsZeroSilentlyAndCreatesNothing) {
  eng::SettingsStore store(file_);
  EXPECT_EQ(store.getInt("Music"), 0);
  EXPECT_EQ(store.getFloat("CameraSize"), 0.0f);
  EXPECT_FALSE(store.hasKey("Music"));
  store.flush();
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SettingsStoreTest, ValuesPersistIntoANewStoreWithNoTempFileLeft) {
  {
    eng::SettingsStore store(file_);
    store.setInt("Music", 1);
    store.setInt("Music", 0);  // the latest value is the one kept
    store.setInt("Low", INT_MIN);
    store.setInt("High", INT_MAX);
    store.setInt("NeverChanged", 0);  // a key set to 0 still exists afterwards
    store.setFloat("CameraSize", 9.1f);
    store.setInt("CameraSize", 3);  // a key keeps its first type
  }
  EXPECT_EQ(entries(), std::set<std::string>{"settings.json"});

  eng::SettingsStore again(file_);
  EXPECT_EQ(again.getInt("Music"), 0);
  EXPECT_EQ(again.getInt("Low"), INT_MIN);
  EXPECT_EQ(again.getInt("High"), INT_MAX);
  EXPECT_TRUE(again.hasKey("NeverChanged"));
  EXPECT_EQ(again.getFloat("CameraSize"), 9.1f);
  EXPECT_EQ(again.getInt("CameraSize"), 0);
  EXPECT_EQ(again.getFloat("High"), 0.0f);
  EXPECT_EQ(again.path(), file_);
}

TEST_F(SettingsStoreTest, FloatsRoundTripBitForBit) {
  const std::vector<float> awkward = {0.1f,
                                      9.1f,
                                      1.0f / 3.0f,
                                      -0.0f,
                                      16777217.0f,
                                      std::nextafter(1.0f, 2.0f),
                                      std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::lowest(),
                                      -123456.789f};
  {
    eng::SettingsStore store(file_);
    for (size_t i = 0; i < awkward.size(); ++i) store.setFloat("f" + std::to_string(i), awkward[i]);
  }
  eng::SettingsStore again(file_);
  for (size_t i = 0; i < awkward.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(again.getFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(awkward[i]))
        << "value " << i;
  }
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreCorruptTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, MovedAsideWithOriginalBytesAndNeverOverwritten) {
  const std::string bytes = GetParam().bytes;
  const fs::path first = dir_ / "settings.json.corrupt-1";
  const fs::path second = dir_ / "settings.json.corrupt-2";
  writeBytes(file_, bytes);
  {
    eng::SettingsStore store(file_);
    EXPECT_FALSE(store.hasKey("Music"));
    EXPECT_EQ(store.getInt("Music"), 0);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file_.string()), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(first.string()), std::string::npos) << warnings_[0];
    EXPECT_EQ(readBytes(first), bytes);
    store.setInt("Music", 1);  // the store works normally after starting empty
  }
  EXPECT_EQ(eng::SettingsStore(file_).getInt("Music"), 1);

  writeBytes(file_, bytes + "again");
  eng::SettingsStore store(file_);
  EXPECT_FALSE(store.hasKey("Music"));
  EXPECT_EQ(readBytes(first), bytes);
  EXPECT_EQ(readBytes(second), bytes + "again");
  EXPECT_FALSE(fs::exists(file_));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreCorruptTest,
    ::testing::Values(CorruptCase{"GarbageBytes", std::string("\x00\xff\x13 not json at all", 20)},
                      CorruptCase{"TruncatedJson", R"({"version":1,"ints":{"Music":1,"Sou)"},
                      CorruptCase{"EmptyFile", ""}, CorruptCase{"JsonArray", R"([{"ints":{"Music":1}}])"},
                      CorruptCase{"IntsNotAnObject", R"({"version":1,"ints":[["Music",1]],"floats":{}})"},
                      CorruptCase{"FloatsNotAnObject", R"({"version":1,"ints":{"Music":1},"floats":9.1})"},
                      CorruptCase{"VersionNotANumber", R"({"version":"one","ints":{"Music":1}})"}),
    [](const ::testing::TestParamInfo<CorruptCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsStoreTest, WrongTypedValueIsSkippedWhileOthersLoad) {
  writeBytes(file_, R"({"version":1,
    "ints":{"Music":1,"Loud":"yes","Flag":true,"Huge":10000000000,"Half":1.5},
    "floats":{"CameraSize":9.5,"Whole":2,"Word":"x","Gone":null,"Music":0.5,"TooBig":1e300}})");
  eng::SettingsStore store(file_);
  EXPECT_EQ(store.getInt("Music"), 1);
  EXPECT_EQ(store.getFloat("CameraSize"), 9.5f);
  EXPECT_EQ(store.getFloat("Whole"), 2.0f);
  EXPECT_EQ(store.getFloat("Music"), 0.0f);
  for (const char* bad : {"Loud", "Flag", "Huge", "Half", "Word", "Gone", "TooBig"}) {
    EXPECT_FALSE(store.hasKey(bad)) << bad;
    bool named = false;
    for (const auto& w : warnings_) named |= w.find(std::string("\"") + bad + "\"") != std::string::npos && w.find(file_.string()) != std::string::npos;
    EXPECT_TRUE(named) << "no warning naming " << bad;
  }
  EXPECT_EQ(warnings_.size(), 8u);  // the seven above plus "Music" given again as a float
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.corrupt-1"));
}

TEST_F(SettingsStoreTest, UnchangedSetLeavesTheFileAlone) {
  eng::SettingsStore store(file_);
  store.setInt("Music", 1);
  store.setFloat("CameraSize", 2.5f);
  // Replace the file behind the store's back: any rewrite would drop the marker.
  const std::string edited = R"({"version":1,"ints":{"Music":1,"Marker":7},"floats":{"CameraSize":2.5}})";
  writeBytes(file_, edited);
  store.setInt("Music", 1);
  store.setFloat("CameraSize", 2.5f);
  store.flush();
  EXPECT_EQ(readBytes(file_), edited);

  eng::SettingsStore reopened(file_);
  reopened.setInt("Marker", 7);
  EXPECT_EQ(readBytes(file_), edited);

  store.setInt("Music", 2);
  eng::SettingsStore after(file_);
  EXPECT_EQ(after.getInt("Music"), 2);
  EXPECT_FALSE(after.hasKey("Marker"));
}

TEST_F(SettingsStoreTest, UnwritableFolderKeepsValuesAndWarnsOncePerStreak) {
  // A path through a regular file fails even for root, unlike a chmod-ed folder.
  const fs::path blocker = dir_ / "blocker";
  writeBytes(blocker, "not a folder");
  const fs::path file = blocker / "settings.json";
  eng::SettingsStore store(file);
  EXPECT_TRUE(warnings_.empty());

  store.setInt("Music", 1);
  store.setFloat("CameraSize", 0.5f);
  store.flush();
  EXPECT_EQ(store.getInt("Music"), 1);
  EXPECT_EQ(store.getFloat("CameraSize"), 0.5f);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file.string()), std::string::npos) << warnings_[0];

  fs::remove(blocker);
  store.flush();  // the folder is usable again: everything set so far reaches the disk
  {
    eng::SettingsStore again(file);
    EXPECT_EQ(again.getInt("Music"), 1);
    EXPECT_EQ(again.getFloat("CameraSize"), 0.5f);
  }

  fs::remove_all(blocker);
  writeBytes(blocker, "not a folder");
  store.setInt("Music", 2);
  EXPECT_EQ(store.getInt("Music"), 2);
  EXPECT_EQ(warnings_.size(), 2u);  // a new streak of failures is reported again
}

TEST_F(SettingsStoreTest, LeftoverTempFileIsIgnoredAndRemoved) {
  eng::SettingsStore(file_).setInt("Music", 1);
  writeBytes(dir_ / "settings.json.tmp", R"({"version":1,"ints":{"Mus)");  // a write cut short
  eng::SettingsStore store(file_);
  EXPECT_EQ(store.getInt("Music"), 1);
  EXPECT_EQ(entries(), std::set<std::string>{"settings.json"});
  EXPECT_TRUE(warnings_.empty());
}

// What stands under the settings file's name instead of a settings file.
enum class Squatter { Fifo, Folder };

std::string squatterName(Squatter s) { return s == Squatter::Fifo ? "Fifo" : "Folder"; }

void PrintTo(Squatter s, std::ostream* os) { *os << squatterName(s); }

class SettingsStoreSquatterTest : public SettingsStoreTest, public ::testing::WithParamInterface<Squatter> {};

TEST_P(SettingsStoreSquatterTest, NonRegularFileIsMovedAsideWithoutBlockingAndSavingWorks) {
  const fs::path aside = dir_ / "settings.json.corrupt-1";
  if (GetParam() == Squatter::Fifo) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0644), 0);
  } else {
    fs::create_directory(file_);
    writeBytes(file_ / "keep.txt", "mine");
  }
  // Opening a FIFO for reading waits for a writer: a guard unblocks it so a
  // blocking store fails here instead of hanging the whole run.
  auto opened = std::async(std::launch::async, [this] { return eng::SettingsStore(file_).hasKey("Music"); });
  if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    opened.wait();
    FAIL() << "opening the store blocked on " << file_;
  }
  EXPECT_FALSE(opened.get());
  eng::deliverQueuedLogs();  // the store warned on the guard's thread
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file_.string() + " is not a regular file"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find(aside.string()), std::string::npos) << warnings_[0];
  if (GetParam() == Squatter::Fifo) EXPECT_TRUE(fs::is_fifo(aside));
  else EXPECT_EQ(readBytes(aside / "keep.txt"), "mine");

  eng::SettingsStore store(file_);
  store.setInt("Music", 1);
  EXPECT_TRUE(fs::is_regular_file(file_));
  EXPECT_EQ(eng::SettingsStore(file_).getInt("Music"), 1);
  EXPECT_EQ(warnings_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsStoreSquatterTest, ::testing::Values(Squatter::Fifo, Squatter::Folder),
                         [](const ::testing::TestParamInfo<Squatter>& p) { return squatterName(p.param); });

// Root reads any file whatever its mode bits. Without these two capabilities
// (dropped for the calling thread only, and given back) mode bits bind root as
// they bind a player; for anyone else this changes nothing.
class WithoutReadOverride {
 public:
  WithoutReadOverride() {
    ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ok_ = ok_ && ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~WithoutReadOverride() { ::syscall(SYS_capset, &header_, saved_); }
  WithoutReadOverride(const WithoutReadOverride&) = delete;
  WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool ok_ = false;
};

// A regular settings file that is there but cannot be read.
struct UnreadableCase {
  const char* name;
  const char* reason;
  void (*make)(const fs::path& file, const std::string& bytes);
  bool (*kept)(const fs::path& aside, const std::string& bytes);
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreUnreadableTest : public SettingsStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SettingsStoreUnreadableTest, MovedAsideUnreadAndSavingWorks) {
  const UnreadableCase& c = GetParam();
  const std::string bytes = R"({"version":1,"ints":{"Music":1,"Sound":1},"floats":{"CameraSize":9.1}})";
  const fs::path aside = dir_ / "settings.json.corrupt-1";
  c.make(file_, bytes);
  {
    WithoutReadOverride asAPlayer;
    ASSERT_TRUE(asAPlayer);
    std::ifstream probe(file_);
    ASSERT_FALSE(probe.is_open() && probe.peek() != EOF) << file_ << " is readable: the case shows nothing";
    eng::SettingsStore store(file_);
    EXPECT_FALSE(store.hasKey("Music"));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file_.string() + " cannot be read (" + c.reason + ")"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find(aside.string()), std::string::npos) << warnings_[0];
    store.setInt("Vibration", 1);
    eng::SettingsStore again(file_);
    EXPECT_EQ(again.getInt("Vibration"), 1);
    EXPECT_FALSE(again.hasKey("Music"));
    EXPECT_EQ(warnings_.size(), 1u);
  }
  EXPECT_TRUE(c.kept(aside, bytes)) << "the player's settings are gone";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreUnreadableTest,
    ::testing::Values(
        // The open is refused.
        UnreadableCase{"NoReadPermission", "Permission denied",
                       [](const fs::path& file, const std::string& bytes) {
                         writeBytes(file, bytes);
                         fs::permissions(file, fs::perms::none);
                       },
                       [](const fs::path& aside, const std::string& bytes) {
                         std::error_code ec;
                         fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write, ec);
                         return readBytes(aside) == bytes;
                       }},
        // The open works and the first read fails: this process's memory at address 0.
        UnreadableCase{"ReadFails", "Input/output error",
                       [](const fs::path& file, const std::string&) { fs::create_symlink("/proc/self/mem", file); },
                       [](const fs::path& aside, const std::string&) {
                         return fs::is_symlink(aside) && fs::read_symlink(aside) == "/proc/self/mem";
                       }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsStoreTest, FileOverAMegabyteIsRefusedUnreadAndKept) {
  const std::string json = R"({"version":1,"ints":{"Music":1}})";
  // Valid JSON either way: only the size tells them apart.
  const std::string atLimit = json + std::string((1u << 20) - json.size(), ' ');
  writeBytes(file_, atLimit);
  EXPECT_EQ(eng::SettingsStore(file_).getInt("Music"), 1);
  EXPECT_TRUE(warnings_.empty());

  writeBytes(file_, atLimit + " ");
  eng::SettingsStore store(file_);
  EXPECT_FALSE(store.hasKey("Music"));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file_.string() + " is larger than 1048576 bytes"), std::string::npos) << warnings_[0];
  EXPECT_EQ(readBytes(dir_ / "settings.json.corrupt-1"), atLimit + " ");
  store.setInt("Sound", 1);
  EXPECT_EQ(eng::SettingsStore(file_).getInt("Sound"), 1);
}

// The store never writes a file its reader refuses: what would take it past the limit is refused
// with a warning, and everything else, Privacy included, stays and is read back.
TEST_F(SettingsStoreTest, AValueThatWouldMakeTheFileTooLargeIsRefusedAndTheRestKept) {
  const std::string big(600 * 1024, 'k');
  const struct {
    const char* name;
    void (*set)(eng::SettingsStore&, const std::string& big);
  } cases[] = {
      {"a key past the limit alone", [](eng::SettingsStore& st, const std::string& b) { st.setInt(b + b, 1); }},
      {"a float's key past it", [](eng::SettingsStore& st, const std::string& b) { st.setFloat(b + b, 1.5f); }},
      {"a second large key", [](eng::SettingsStore& st, const std::string& b) {
         st.setInt(b, 1);
         st.setInt(b + "2", 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    warnings_.clear();
    {
      eng::SettingsStore store(file_);
      store.setInt("Privacy", 1);
      c.set(store, big);
      store.setInt("Music", 1);  // and the store goes on saving
    }
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("would grow " + file_.string() + " past 1048576 bytes"), std::string::npos) << warnings_[0];
    EXPECT_LT(warnings_[0].size(), 300u) << "names the key in short";
    eng::SettingsStore reopened(file_);
    EXPECT_EQ(reopened.getInt("Privacy"), 1);
    EXPECT_EQ(reopened.getInt("Music"), 1);
    EXPECT_EQ(warnings_.size(), 1u) << "read back as it was written";
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.corrupt-1"));
  }
}

TEST_F(SettingsStoreTest, FolderOnTheTempNameStillLetsSavesThroughAndIsLeftAlone) {
  const fs::path squatter = dir_ / "settings.json.tmp";
  fs::create_directory(squatter);
  writeBytes(squatter / "keep.txt", "mine");
  writeBytes(dir_ / "settings.json.tmp-2", "cut short");  // a leftover under a later temporary name
  {
    eng::SettingsStore store(file_);
    store.setInt("Music", 1);
    store.setInt("Music", 2);
  }
  EXPECT_TRUE(warnings_.empty()) << warnings_[0];
  EXPECT_EQ(eng::SettingsStore(file_).getInt("Music"), 2);
  EXPECT_EQ(entries(), (std::set<std::string>{"settings.json", "settings.json.tmp"}));
  EXPECT_EQ(readBytes(squatter / "keep.txt"), "mine");
}

TEST_F(SettingsStoreTest, FailedSaveNamesTheTemporaryFileThatFailed) {
  // Every temporary name taken by a folder: the save cannot go through.
  fs::create_directory(dir_ / "settings.json.tmp");
  for (int n = 1; n < 100; ++n) fs::create_directory(dir_ / ("settings.json.tmp-" + std::to_string(n)));
  eng::SettingsStore store(file_);
  store.setInt("Music", 1);
  EXPECT_EQ(store.getInt("Music"), 1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("could not save " + file_.string()), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find((dir_ / "settings.json.tmp").string()), std::string::npos) << warnings_[0];
}

}  // namespace
