// The catalogue: record loading and its problem lines, the random and identity queries, the
// gallery pictures, the remote spread and the content check.
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/photo_picker.h"
#include "progression/data/CatalogueCheck.h"
#include "runtime/prefs/prefs_extension.h"
#include "tests/progression/progression_fixture.h"

using namespace progression_test;

namespace {

// Adds three tools to the shared fixture: unlocking a weapon through its preference, turning a
// random query into the set of ids it can return, and making real PNG files for the gallery tests.
class CatalogueTest : public ProgressionTest {
 protected:
  // The key is the fixed prefix with the record's ID joined on, so W2 gives
  // IS_UNLOCK_SKINWeaponW2. Tests call this after LoadAll and expect the very next draw to notice,
  // so the unlock state has to be read at draw time and not kept from the load.
  void Unlock(const std::string& weaponId) { PlayerPrefsExtension::SetBool("IS_UNLOCK_SKINWeapon" + weaponId, true); }
  // Samples the query 200 times and returns the distinct ids, so a test can compare the whole pool
  // with one set. A null result is kept as the id "null" instead of being dropped. With four
  // equally likely records, the chance of missing a given one is 0.75^200, about 1e-25.
  std::set<std::string> Draws(const std::function<WeaponDataVesmar*()>& draw) {
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i)
      if (WeaponDataVesmar* w = draw()) ids.insert(w->ID);
      else ids.insert("null");
    return ids;
  }
  // A PNG of the given size in the scratch folder.
  std::string Picture(const std::string& name, int w, int h) {
    // Four bytes per pixel, all set to 200. The cast comes first so that the whole product is
    // computed as size_t and not as int. The same four channels give the row stride of w * 4
    // below.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 200);
    std::string path = (dir / name).string();
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
    return path;
  }
};

TEST_F(CatalogueTest, WeaponDrawsFollowTheirFlags) {
  auto* store = MakeStore();
  LoadAll(store);
  auto spawn = [&] { return store->GetRandomSpawnWeaponData(); };
  auto special = [&] { return store->GetRandomSpawnSpecialWeaponData(); };
  // The argument narrows the pool: with true only W0 may come out, with false all four records do,
  // although no Unlock call has been made yet.
  EXPECT_EQ(Draws([&] { return store->GetRandomWeaponData(true); }), (std::set<std::string>{"W0"}));
  EXPECT_EQ(Draws([&] { return store->GetRandomWeaponData(false); }), (std::set<std::string>{"W0", "W1", "W2", "W3"}));
  // W0 is unlocked as the default weapon; W1 may always spawn.
  EXPECT_EQ(Draws(spawn), (std::set<std::string>{"W0", "W1"}));
  EXPECT_EQ(Draws(special), (std::set<std::string>{"W3"}));
  Unlock("W2");
  Unlock("W3");
  EXPECT_EQ(Draws(spawn), (std::set<std::string>{"W0", "W1", "W2", "W3"}));
  // W3 was the whole special pool, so unlocking it leaves nothing to draw. The exact match on
  // "null" also shows that W3 did not come out in any of the 200 draws.
  EXPECT_EQ(Draws(special), (std::set<std::string>{"null"}));  // offered only while locked
}

TEST_F(CatalogueTest, SpawnDrawIsEmptyOnlyWithoutRandomOrUnlockedWeapons) {
  Write("Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "A"}, {"ID": "B"}]})");
  auto* store = MakeStore();
  // Has to come before LoadAll: the default weapon counts as unlocked, as W0 does in the test
  // above, and the spawn pool must start empty here.
  store->authoredPaths.defaultWeapon.clear();
  LoadAll(store);
  EXPECT_EQ(store->GetRandomSpawnWeaponData(), nullptr);
  Unlock("B");
  // B is now the only candidate, since A is still locked and neither record carries a flag, so a
  // single draw settles it.
  EXPECT_EQ(store->GetRandomSpawnWeaponData()->ID, "B");
}

TEST_F(CatalogueTest, IdentityDecidesSeekerAndGalleryPositions) {
  auto* store = MakeStore();
  LoadAll(store);
  CharacterDataVesmar* two = store->GetSeekerCharacterData(1);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(store->GetSeekerIdFromData(two), 1);
  // The copy carries the same field values as the original, so a lookup that compared names or IDs
  // would answer 1 for it. Expecting -1 pins the lookup to the record's address.
  auto copy = CharacterDataVesmar::CreateInstance(*two, nullptr);
  EXPECT_EQ(copy->DisplayName, "Two");
  EXPECT_EQ(store->GetSeekerIdFromData(copy.get()), -1);  // equal fields, another record
  // An index outside the list gives null at both ends: 3 for the seekers here, -1 for the weapons
  // on the next line.
  EXPECT_EQ(store->GetSeekerCharacterData(3), nullptr);
  EXPECT_EQ(store->GetWeaponData(-1), nullptr);
  EXPECT_EQ(store->GetRandomMission()->name, "First");
  EXPECT_EQ(store->GetRandomSeekerCharacterData(GameModeNextBot::NextBot) != nullptr, true);
}

TEST_F(CatalogueTest, BotNamesAreDistinctWithinADraw) {
  auto* store = MakeStore();
  LoadAll(store);
  EXPECT_TRUE(store->GetRandomBotName(0).empty());
  // Gathers names over all the draws to measure the pool. The draws with k = 6 must each return
  // six different names, so the set reaches six without relying on luck, and a final count above
  // six would mean a name from outside the pool.
  std::set<std::string> acrossDraws;
  for (int k : {1, 2, 6}) {
    for (int draw = 0; draw < 30; ++draw) {
      auto names = store->GetRandomBotName(k);
      ASSERT_EQ(names.size(), static_cast<size_t>(k));
      EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
      acrossDraws.insert(names.begin(), names.end());
    }
  }
  EXPECT_EQ(acrossDraws.size(), 6u);
  EXPECT_EQ(store->GetRandomBotName(9).size(), 6u);  // more than the pool: each name once
}

TEST_F(CatalogueTest, ShopListsAndLooksByType) {
  auto* store = MakeStore();
  // Cleared before LoadAll, so the load finds no shop list at all. The list query and both random
  // looks must then answer null.
  store->shopDatasResourcesName.clear();
  LoadAll(store);
  for (auto type : {InventoryTypeVesmar::Hat, InventoryTypeVesmar::Skin, InventoryTypeVesmar::Weapon})
    EXPECT_EQ(store->GetListShopData(type), nullptr);
  EXPECT_EQ(store->GetRandomSkinData(), nullptr);
  EXPECT_EQ(store->GetRandomHatData(), nullptr);

  // The second half needs a store whose shop names were not cleared, so it starts over and
  // replaces the pointer to the first store.
  Restart();
  store = MakeStore();
  LoadAll(store);
  // The queries return a base type, so the cast checks the concrete record type. It covers a null
  // result too, because dynamic_cast of a null pointer is null.
  EXPECT_NE(dynamic_cast<SkinDataVesmar*>(store->GetRandomSkinData()), nullptr);
  EXPECT_NE(dynamic_cast<HatDataVesmar*>(store->GetRandomHatData()), nullptr);
  EXPECT_EQ(store->GetListShopData(InventoryTypeVesmar::Hat)->datas.size(), 2u);
}

TEST_F(CatalogueTest, BadRecordsAreReportedWithFileAndField) {
  // The line is the full expected text: file, path of the field, reason. Paths use zero-based
  // indexes, so the 1.5 in the first mission of G.json is reported at Missions[0].NumNeed.
  struct Case { const char* file; const char* text; const char* line; };
  const Case cases[] = {
      {"Data/A.json", R"({"type": "MapDataVesmar", "SceneId": "two"})", "Data/A.json: SceneId: expected a whole number"},
      {"Data/B.json", R"({"type": "WeaponDataVesmar", "Damge": 3})", "Data/B.json: Damge: unknown field"},
      {"Data/C.json", R"({"type": "ShopDataVesmar", "Avatar": "Textures/none.png"})", "Data/C.json: Avatar: no picture at Textures/none.png"},
      {"Data/D.json", R"({"type": "ListMapDataVesmar", "Datas": ["Data/Nowhere"]})", "Data/D.json: Datas[0]: names no record (Data/Nowhere)"},
      {"Data/E.json", R"({"type": "ListMapDataVesmar", "Datas": ["Data/BotNameData"]})", "Data/E.json: Datas[0]: Data/BotNameData is not a MapDataVesmar"},
      {"Data/F.json", R"({"type": "Mystery"})", "Data/F.json: type: unknown record type \"Mystery\""},
      {"Data/G.json", R"({"type": "MapDataVesmar", "Missions": [{"NumNeed": 1.5}]})", "Data/G.json: Missions[0].NumNeed: expected a whole number"},
      {"Data/H.json", R"({"type": "WeaponDataVesmar", "ItemTemplate": "Templates/Gone"})", "Data/H.json: ItemTemplate: no template at Templates/Gone"},
      {"Data/I.json", R"({"type": "ListShopDataVesmar", "Type": 0, "datas": [{"type": "SkinDataVesmar", "ID": "x"}]})",
       "Data/I.json: datas[0].Type: a Skin item in the Hat list"},
      {"Data/J.json", "{not json", "Data/J.json: not readable JSON"},
      {"Data/K.json", R"({"type": "ListShopDataVesmar", "Type": 3})", "Data/K.json: Type: 3 is not one of its values"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    // Load takes the path without its extension, so the five characters of ".json" are cut off:
    // "Data/A.json" becomes "Data/A".
    DataAssets::Load(std::string(c.file).substr(0, std::string(c.file).size() - 5));
    const auto& problems = DataAssets::Problems();
    // Looks for the line anywhere in the list, which may also hold the lines of earlier cases.
    // Each case has a file name of its own, so an earlier line cannot satisfy a later case.
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.line), problems.end()) << c.line;
  }
}

TEST_F(CatalogueTest, RecordsKeepOneIdentityAcrossLoads) {
  // The rewards are loaded before the skin list they refer to. The comparisons below are between
  // pointers, so they hold only if the reference, the load by file and the load by "#S2" all lead
  // to the same object.
  auto* reward = DataAssets::Load<DailyRewardDatasVesmar>("Data/DailyRewardData");
  ASSERT_NE(reward, nullptr);
  auto* skins = DataAssets::Load<ListShopDataVesmar>("Data/ListSkinData");
  EXPECT_EQ(reward->Datas[2].ShopReward, skins->datas[2]);
  EXPECT_EQ(DataAssets::Load("Data/ListSkinData#S2"), skins->datas[2]);
  auto* quests = DataAssets::Load<ListDailyQuestDataVesmar>("Data/ListDailyQuestData");
  ASSERT_EQ(quests->Datas[0]->completeOtherQuests.size(), 1u);
  EXPECT_EQ(quests->Datas[0]->completeOtherQuests[0], quests->Datas[1]);  // a forward "#All" reference
}

TEST_F(CatalogueTest, GalleryTakesOnlyUsablePictures) {
  auto* store = MakeStore();
  LoadAll(store);
  std::filesystem::path huge = dir / "huge.png";
  {
    // The inner scope closes the stream, so the eight signature bytes are on disk before the file
    // is resized.
    std::ofstream f(huge, std::ios::binary);
    f << "\x89PNG\r\n\x1a\n";
  }
  // Grows the file to one byte over the limit. It still begins with a PNG signature, so its size
  // and not its kind must be the reason given, which reasons[4] checks below.
  std::filesystem::resize_file(huge, PICKED_IMAGE_MAX_BYTES + 1);
  Write("notes.txt", "not a picture");
  // A real picture under a picture's name but of another kind (BMP magic): refused by content.
  Write("disguised.png", "BM" + std::string(64, '\0'));
  const std::string good = Picture("photo.png", 1024, 300);
  struct Case { std::string path; const char* why; };
  // Order matters, because reasons gains one entry per case and index 4 is read later as the huge
  // file. The wide picture is one pixel over on a single side and only 2 high, so the limit is per
  // side and not on the total of 16386 pixels.
  const Case refused[] = {
      {(dir / "missing.png").string(), "missing"},
      {(dir / "notes.txt").string(), "not an image"},
      {(dir / "disguised.png").string(), "not PNG or JPEG by content"},
      {Picture("wide.png", 8193, 2), "over 8192 px"},
      {huge.string(), "over 20 MB"},
  };
  // The raw pointer is kept for SetPath while the unique_ptr hands ownership over. It must not be
  // used after SetPhotoPicker(nullptr) at the end of the test.
  auto* picker = new FilePathPhotoPicker();
  SetPhotoPicker(std::unique_ptr<IPhotoPicker>(picker));
  int completed = 0;
  std::vector<std::string> reasons;
  // The decode runs on a worker: frames go on (with pauses) until the answer is in.
  auto settle = [&](auto answered) {
    // Bounds the wait, so an answer that never comes ends in a failed expectation and not in a
    // hang. The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered() && std::chrono::steady_clock::now() < deadline) FrameAndPause();
  };
  for (const Case& c : refused) {
    picker->SetPath(c.path);
    const size_t before = reasons.size();
    store->OpenGallery([&](CharacterDataVesmar*) { ++completed; }, [&](const std::string& why) { reasons.push_back(why); });
    // Waits for either callback. A picture accepted by mistake therefore ends the wait at once and
    // is caught by the completed check, without running out the five seconds.
    settle([&] { return reasons.size() > before || completed > 0; });
    EXPECT_EQ(completed, 0) << c.why;
    EXPECT_TRUE(store->GetAllGalleryCharacterData().empty()) << c.why;
  }
  ASSERT_EQ(reasons.size(), std::size(refused)) << "each refusal says why";
  EXPECT_EQ(reasons[4], "the file is over 20 MB");
  picker->SetPath("");
  store->OpenGallery([&](CharacterDataVesmar*) { ++completed; }, [&](const std::string& why) { reasons.push_back(why); });
  // No callback is expected for an empty path, so there is no answer for settle to wait on. A few
  // frames are run instead, and the number of reasons must not have grown.
  Frames(5);
  EXPECT_EQ(reasons.size(), std::size(refused)) << "nothing chosen is no error";

  CharacterDataVesmar* made = nullptr;
  picker->SetPath(good);
  store->OpenGallery([&](CharacterDataVesmar* d) { made = d; });
  EXPECT_EQ(made, nullptr) << "the picture is decoded off the frame";
  settle([&] { return made != nullptr; });
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->FullBodyAvatar, nullptr);
  EXPECT_EQ(made->FullBodyAvatar->width, 512);  // the longer side scaled to 512
  // The height follows the same scale as the width: 300 * 512 / 1024 = 150.
  EXPECT_EQ(made->FullBodyAvatar->height, 150);
  EXPECT_EQ(made->NewAvatar, made->FullBodyAvatar);
  EXPECT_EQ(made->DisplayName, "Gallery");
  EXPECT_EQ(made->HP, 250);
  picker->SetPath(Picture("small.png", 40, 30));
  CharacterDataVesmar* second = nullptr;
  store->OpenGallery([&](CharacterDataVesmar* d) { second = d; });
  settle([&] { return second != nullptr; });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->FullBodyAvatar->width, 40);  // small pictures stay as they are
  // Gallery looks are numbered on their own, from 0 in the order they were added, so the second
  // one is 1. They are not part of the seeker list, hence the -1 on the next line.
  EXPECT_EQ(store->GetGallerySeekerIdFromData(second), 1);
  EXPECT_EQ(store->GetSeekerIdFromData(second), -1);

  store->RemoveGalleryCharacter(made);
  EXPECT_EQ(store->GetAllGalleryCharacterData(), (std::vector<CharacterDataVesmar*>{second}));
  // The stored paths must shrink together with the characters, so only the picture of the
  // remaining look is left.
  EXPECT_EQ(store->galleryCharacterPath, (std::vector<std::string>{(dir / "small.png").string()}));
  EXPECT_EQ(second->DisplayName, "Gallery");  // a removed look stays valid for whoever holds it
  SetPhotoPicker(nullptr);
}

// Damaged pictures of every kind are refused with a reason; none crashes the decoder.
TEST_F(CatalogueTest, DamagedPicturesAreRefusedNeverDecodedBlindly) {
  std::vector<unsigned char> png;
  {
    // Encodes a sound picture and reads it back as bytes, so the damage below is done in memory
    // and handed straight to the decoder, without the store, the picker or the worker.
    const std::string path = Picture("seed.png", 64, 48);
    std::ifstream in(path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The fixed offsets below depend on this: cuts up to 33, header bytes 16 to 23, and the
  // subtractions of 8 and 12 from the size.
  ASSERT_GT(png.size(), 40u);
  ASSERT_NE(DecodePickedImage(png.data(), png.size(), 512), nullptr) << "the seed itself is good";
  auto refused = [](std::vector<unsigned char> bytes, const char* what) {
    std::string why;
    EXPECT_EQ(DecodePickedImage(bytes.data(), bytes.size(), 512, &why), nullptr) << what;
    EXPECT_FALSE(why.empty()) << what;
  };
  // The cuts follow the PNG layout: nothing, half the signature, the signature alone, the header
  // chunk broken off after the width, the header chunk complete (8 + 25 = 33), half the file, and
  // all but the closing 12-byte IEND chunk. Even the last must be refused.
  for (size_t cut : {size_t(0), size_t(4), size_t(8), size_t(20), size_t(33), png.size() / 2, png.size() - 12})
    refused(std::vector<unsigned char>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut)), "truncated");
  auto wrongMagic = png;
  wrongMagic[1] = 'Q';
  refused(wrongMagic, "wrong magic");
  auto huge = png;  // IHDR width and height (bytes 16..23) claim 100000 x 100000
  for (int k : {16, 20}) {
    // PNG stores these numbers with the high byte first: 0x000186A0 is 65536 + 34304 + 160 =
    // 100000.
    huge[k] = 0x00; huge[k + 1] = 0x01; huge[k + 2] = 0x86; huge[k + 3] = 0xA0;
  }
  refused(huge, "huge dimensions in the header");
  // The first bytes are those of a real JPEG, but the segment announces a length of 16 and only 7
  // of those bytes are present, so the data ends inside it.
  const unsigned char jpegHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
  refused(std::vector<unsigned char>(std::begin(jpegHead), std::end(jpegHead)), "a JPEG header alone");
  // Flipped bytes through the whole file: a refusal or a picture, never a crash.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    auto bytes = png;
    for (int flips = 0; flips < 4; ++flips) {
      // Starts from a fixed seed and wraps at 32 bits by unsigned arithmetic, so every run damages
      // the same bytes and a failure can be repeated.
      seed = seed * 1664525u + 1013904223u;
      // The index starts at 8 to leave the signature whole, so the damage reaches the code behind
      // the magic check. The "| 1" keeps the mask from being zero, so each flip really changes its
      // byte.
      bytes[8 + seed % (bytes.size() - 8)] ^= static_cast<unsigned char>(seed >> 24 | 1);
    }
    std::string why;
    ImagePtr image = DecodePickedImage(bytes.data(), bytes.size(), 512, &why);
    if (image) EXPECT_LE(std::max(image->width, image->height), 512);
    else EXPECT_FALSE(why.empty());
  }
}

TEST_F(CatalogueTest, RemoteSpreadKeepsItsLastGoodValue) {
  GameObject* go = GetWorld().CreateObject("Remote");
  // The object stays inactive until RemoteData is filled, so whatever activation starts finds the
  // complete list. The entry under test is the last of ten, at index 9; the others are fillers.
  go->SetActive(false);
  auto* remote = go->AddComponent<RemoteConfigManager>();
  remote->RemoteData.resize(10, RemoteConfigData{"k", RemoteConfigDataType::Float, "0"});
  remote->RemoteData[9] = {"shot_random", RemoteConfigDataType::Float, "0.25"};
  go->SetActive(true);
  auto* store = MakeStore();
  LoadAll(store);
  EXPECT_FLOAT_EQ(store->ShotRandom, 0.25f);

  Restart();
  go = GetWorld().CreateObject("Remote");
  go->SetActive(false);
  remote = go->AddComponent<RemoteConfigManager>();
  remote->RemoteData.resize(10, RemoteConfigData{"k", RemoteConfigDataType::Float, "0"});
  // Declared as a Float, but the text is not a number, so there is no value to take from it.
  remote->RemoteData[9] = {"shot_random", RemoteConfigDataType::Float, "wide"};
  go->SetActive(true);
  store = MakeStore();
  LoadAll(store);  // the load does not stop at the bad text
  // The expected value is the store's own 0.1 and not the 0.25 of the first half, because the
  // store was made anew after Restart.
  EXPECT_FLOAT_EQ(store->ShotRandom, 0.1f);
  EXPECT_TRUE(store->IsDataLoaded);
}

// The content check on a scratch main scene naming the scratch catalogue.
class CatalogueCheckTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    // The position in this list is the scene number that a map's SceneId refers to: Main is 0, A
    // is 1, B is 2. The case that expects "no map record for scene 2 (B.json)" rests on this
    // order.
    Write("Scenes/scenes.json", R"({"scenes": ["Main.json", "A.json", "B.json"]})");
    // ListSkinData is named before ListHatData, so when a case turns the hat file into a Skin
    // list, it is the hat file that gets reported as the second one.
    Write("Scenes/Main.json", R"({"name": "Main", "objects": [{"name": "DataManager", "components": [{
      "type": "DataManagerVesmar", "defaultSkin": "Data/ListSkinData#S0", "defaultHat": "Data/ListHatData#H0",
      "defaultWeapon": "Data/ListWeaponModelData#W0", "shopDatasResourcesName": ["ListSkinData", "ListHatData"],
      "listGhostModelDataResourcesName": ["Human"], "nextBotGhostModelDataResourcesNames": ["One", "Two", "Three"],
      "listBoosterData": "Data/ListBoosterData", "dailyRewardDatas": "Data/DailyRewardData",
      "galleryCharacterData": "Data/CharacterData/Gallery"}]}]})");
  }
  std::vector<std::string> Check() {
    std::vector<std::string> problems;
    const bool passed = CheckCatalogue(problems);
    // Checked on every call: the returned verdict and the list must agree, so the tests themselves
    // need only look at the lines.
    EXPECT_EQ(passed, problems.empty());
    return problems;
  }
  static bool Has(const std::vector<std::string>& problems, const std::string& line) {
    return std::find(problems.begin(), problems.end(), line) != problems.end();
  }
};

TEST_F(CatalogueCheckTest, BrokenContentFailsWithTheRightLine) {
  // The scratch records have no pictures or templates; the check names each. Limits first:
  struct Case { const char* file; const char* text; const char* line; };
  // Each text replaces one file of the scratch catalogue. In the spin case an item slot has
  // Percent 900, yet the wheel is still reported, because its coin slots have 0, a negative value
  // or none. The prize box line speaks of any entry, not just coins.
  const Case cases[] = {
      {"Data/BotNameData.json", R"({"type": "BotNameDataVesmar", "BotName": ["a", "b"]})",
       "Data/BotNameData.json: BotName: 2 names, but a map has 3 ally bots (and the tutorial needs 2)"},
      {"Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0"}, {"ID": "W0"}]})",
       "Data/ListWeaponModelData.json: listWeapon[1]: a second record named W0 in this file"},
      {"Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0"}]})",
       "Data/ListWeaponModelData.json: listWeapon: no weapon has BotCanUse: Hider bots would have none"},
      {"Data/ListMapData.json", R"({"type": "ListMapDataVesmar", "Datas": [
         {"ID": "A", "SceneId": 1, "DefaultUnlock": true, "NumOfAlly": 2, "NumOfEnemy": 0, "Missions": [{"NumNeed": 1}]},
         {"ID": "B", "SceneId": 1, "NumOfAlly": 2, "NumOfEnemy": 1, "Missions": [{"NumNeed": 1}]}]})",
       "Data/ListMapData.json: Datas[0].NumOfEnemy: a Seeker match on this map would have no Hider bot"},
      {"Data/ListMapData.json", R"({"type": "ListMapDataVesmar", "Datas": [
         {"ID": "A", "SceneId": 1, "DefaultUnlock": true, "NumOfAlly": 2, "NumOfEnemy": 1, "Missions": [{"NumNeed": 1}]},
         {"ID": "B", "SceneId": 1, "NumOfAlly": 2, "NumOfEnemy": 1, "Missions": [{"NumNeed": 1}]}]})",
       "Data/ListMapData.json: Datas: no map record for scene 2 (B.json)"},
      {"Data/ListHatData.json", R"({"type": "ListShopDataVesmar", "Type": 0, "datas": [{"ID": "H0"}, {"ID": "H0"}]})",
       "Data/ListHatData.json: datas[1]: a second record named H0 in this file"},
      {"Data/ListHatData.json", R"({"type": "ListShopDataVesmar", "Type": 1, "datas": [{"ID": "H0"}]})",
       "Data/ListHatData.json: Type: a second Skin shop list (only the first is used)"},
      {"Data/ListHatData.json", R"({"type": "ListShopDataVesmar", "Type": 0, "datas": [{"ID": "H0", "Price": -5}]})",
       "Data/ListHatData.json: datas[0].Price: -5: a price cannot be below 0"},
      {"Data/ListSkinData.json", R"({"type": "ListShopDataVesmar", "Type": 1, "datas": [{"ID": "S0"}, {"ID": "S1", "NumWatch": -1}]})",
       "Data/ListSkinData.json: datas[1].NumWatch: -1: cannot be below 0"},
      {"Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0", "BotCanUse": true, "Price": -300}]})",
       "Data/ListWeaponModelData.json: listWeapon[0].Price: -300: a price cannot be below 0"},
      {"Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0", "BotCanUse": true, "NumWatch": -2}]})",
       "Data/ListWeaponModelData.json: listWeapon[0].NumWatch: -2: cannot be below 0"},
      {"Data/DailyRewardData.json", R"({"type": "DailyRewardDatasVesmar", "Datas": [{"Type": 0, "ShopReward": "Data/ListSkinData#Nope"}]})",
       "Data/DailyRewardData.json: Datas[0].ShopReward: names no record (Data/ListSkinData#Nope)"},
      {"Data/Extra.json", R"({"type": "BoosterDataVesmar", "BoosterIcon": 5})", "Data/Extra.json: BoosterIcon: expected a picture path"},
      {"Data/SpinRewardData.json", R"({"type": "SpinRewardDataVesmar", "ListReward": [
         {"Type": 1, "value": 5, "Percent": 0}, {"Type": 1, "value": 5, "Percent": -3}, {"Type": 0, "ShopReward": "Data/ListSkinData#S1", "Percent": 900},
         {"Type": 1, "value": 5}, {"Type": 1, "value": 5}, {"Type": 1, "value": 5}]})",
       "Data/SpinRewardData.json: ListReward: no coin slot has a positive Percent: the wheel can give nothing"},
      {"Data/PrizeBoxCoinData.json", R"({"type": "SpinRewardDataVesmar", "ListReward": [{"Type": 1, "value": 5, "Percent": 0}]})",
       "Data/PrizeBoxCoinData.json: ListReward: no entry has a positive Percent: the table can give nothing"},
  };
  for (const Case& c : cases) {
    // Puts the catalogue back, so the previous case's edit does not leak into this one. The three
    // files removed next are ones that cases add, and they must go before Write, since the current
    // case may be about to create one of them.
    WriteCatalogue();
    std::filesystem::remove(dir / "Data/Extra.json");
    std::filesystem::remove(dir / "Data/SpinRewardData.json");
    std::filesystem::remove(dir / "Data/PrizeBoxCoinData.json");
    Write(c.file, c.text);
    // The same paths are rewritten between rounds, so the check has to read the files afresh on
    // every call for a case to see its own text.
    auto problems = Check();
    EXPECT_TRUE(Has(problems, c.line)) << c.line << "\n first: " << (problems.empty() ? "" : problems.front());
  }
}

TEST_F(CatalogueCheckTest, CompleteContentPasses) {
  // Every record of the scratch catalogue given its pictures and templates.
  Write("Templates/Pick.json", R"({"name": "Pick"})");
  Write("Templates/Body.json", R"({"name": "Body"})");
  std::filesystem::create_directories(dir / "Textures");
  std::filesystem::create_directories(dir / "Audio");
  std::vector<unsigned char> px(4 * 4 * 4, 255);
  stbi_write_png((dir / "Textures/i.png").string().c_str(), 4, 4, 4, px.data(), 16);
  {
    // A valid 16-bit mono WAV of eight silent samples.
    std::ofstream wav(dir / "Audio/shot.wav", std::ios::binary);
    // Writes the value in the machine's own byte order. RIFF numbers are little-endian, so the
    // header comes out right on a little-endian machine.
    auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    wav << "RIFF";
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus 16 bytes of samples.
    u32(36 + 16);
    wav << "WAVEfmt ";
    // The fields must agree with each other: 16-byte chunk, PCM, one channel, 22050 samples per
    // second, 22050 * 2 = 44100 bytes per second, 2 bytes per frame, 16 bits per sample.
    u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    wav << "data";
    u32(16);
    for (int i = 0; i < 8; ++i) u16(0);
  }
  const char* character = R"({"type": "CharacterDataVesmar", "HP": 10, "FullBodyAvatar": "Textures/i.png",
                              "FullBodyTemplate": "Templates/Body", "ArmTemplate": "Templates/Body"})";
  for (const char* n : {"NBGhost/One", "NBGhost/Two", "NBGhost/Three", "Ghost/Human"})
    Write(std::string("Data/CharacterData/") + n + ".json", character);
  Write("Data/CharacterData/Gallery.json", character);
  Write("Data/ListMapData.json", R"({"type": "ListMapDataVesmar", "Datas": [
    {"ID": "A", "SceneId": 1, "DefaultUnlock": true, "HomeIcon": "Textures/i.png", "NumOfAlly": 2, "NumOfEnemy": 1, "Missions": [{"NumNeed": 1}]},
    {"ID": "B", "SceneId": 2, "CoinUnlockPrice": 1, "HomeIcon": "Textures/i.png", "NumOfAlly": 3, "NumOfEnemy": 1, "Missions": [{"NumNeed": 2}]}]})");
  Write("Data/ListSkinData.json", R"({"type": "ListShopDataVesmar", "Type": 1, "datas": [{"ID": "S0", "Avatar": "Textures/i.png"}]})");
  Write("Data/ListHatData.json", R"({"type": "ListShopDataVesmar", "Type": 0, "datas": [{"ID": "H0", "Avatar": "Textures/i.png"}]})");
  Write("Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0", "BotCanUse": true,
    "FireRate": 0.2, "BulletNum": 5, "Damage": 3, "ItemTemplate": "Templates/Pick", "AttackClip": "Audio/shot.wav"}]})");
  Write("Data/ListBoosterData.json", R"({"type": "ListBoosterDataVesmar", "listBooster": [
    {"name": "a", "ItemTemplate": "Templates/Pick"}, {"name": "b", "ItemTemplate": "Templates/Pick"}, {"name": "c", "ItemTemplate": "Templates/Pick"}]})");
  // The skin list written above holds only S0, so the reward must name S0. A reference to any
  // other skin would be reported as naming no record.
  Write("Data/DailyRewardData.json", R"({"type": "DailyRewardDatasVesmar", "Datas": [{"Type": 0, "ShopReward": "Data/ListSkinData#S0"}]})");
  Write("Data/ListMissionData.json", R"({"type": "ListMissionDataVesmar", "Datas": [{"MissionType": 0},
    {"MissionType": 1, "MissionTemplate": "Templates/Pick"}]})");
  auto problems = Check();
  // The streamed message is evaluated only when the expectation fails, that is when the list has
  // an entry, so front() is not reached on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // ...and one bad sound path among it fails it.
  Write("Data/ListWeaponModelData.json", R"({"type": "ListWeaponDataVesmar", "listWeapon": [{"ID": "W0", "BotCanUse": true,
    "FireRate": 0.2, "BulletNum": 5, "Damage": 3, "ItemTemplate": "Templates/Pick", "AttackClip": "Audio/bang.wav"}]})");
  // The weapon record differs from the passing one only in its sound path, so the expected line
  // can be put down to that field alone.
  problems = Check();
  EXPECT_TRUE(Has(problems, "Data/ListWeaponModelData.json: listWeapon[0].AttackClip: no sound at Audio/bang.wav"))
      << (problems.empty() ? "" : problems.front());
}

}  // namespace
