/*
 * Tests FileStore, a container of named files that starts with "SFP1" and stores each file's
 * contents as packed blocks of at most 65533 bytes. Marker mode picks a byte value absent from a
 * chunk, writes it as a two-byte little-endian header, and codes a run as marker, byte and count.
 * When all 256 values occur, table mode instead writes the run byte and its count inline, then
 * lists each count's offset in a table that starts at the header's offset T. Read must turn every
 * damaged container into a StorageError, and it also accepts an older unpacked layout. Extract
 * writes one stored file to disk.
 */
#include "storage/file_store.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "storage/default_container.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

using test::Bytes;
using test::TempFolder;

// limit caps how many bytes unpacking may produce; damaged bodies must fail against it rather than
// grow past it.
std::vector<std::uint8_t> Unpack(const std::vector<std::uint8_t>& body, std::size_t limit) {
  std::vector<std::uint8_t> out;
  FileStore::UnpackBlock(body, limit, out);
  return out;
}

// Every byte value once, so that packing has no free marker.
std::vector<std::uint8_t> AllByteValues() {
  std::vector<std::uint8_t> bytes(256);
  std::iota(bytes.begin(), bytes.end(), 0);
  return bytes;
}

// The built-in container must start with the "SFP1" magic and hold exactly texts.dat, byte for
// byte the default data file, which decodes to a table of two records.
TEST(FileStore, DefaultContainerHoldsTheDefaultTexts) {
  const auto container = DefaultContainer();
  ASSERT_GE(container.size(), 4u);
  EXPECT_EQ(std::string(container.begin(), container.begin() + 4), "SFP1");
  const auto store = FileStore::Read(container);
  ASSERT_EQ(store.Files().size(), 1u);
  EXPECT_EQ(store.Files()[0].Name, "texts.dat");
  EXPECT_EQ(store.Files()[0].Contents, ReadWholeFile(VERSETTA_DEFAULT_TEXTS_DAT));

  Table table;
  TableFile::Decode(table, store.Files()[0].Contents);
  EXPECT_EQ(table.Records().Size(), 2u);
}

struct PackCase {
  const char* name;
  std::vector<std::uint8_t> chunk;
  std::vector<std::uint8_t> body;
};

class FileStorePacking : public testing::TestWithParam<PackCase> {};

TEST_P(FileStorePacking, PacksAndUnpacksTheChunk) {
  const auto& c = GetParam();
  EXPECT_EQ(FileStore::PackChunk(c.chunk), c.body);
  // Unpacking is given exactly the chunk's length, so the body must expand to that size and no
  // further.
  EXPECT_EQ(Unpack(c.body, c.chunk.size()), c.chunk);
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<std::uint8_t> Repeated(std::size_t length, std::uint8_t value) {
  return std::vector<std::uint8_t>(length, value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileStorePacking,
    testing::Values(
        // 0x00 occurs, 0x01 does not: 0x01 is the marker. Three equal bytes stay.
        PackCase{"RunOfThreeStays", Bytes({0, 7, 7, 7}), Bytes({1, 0, 0, 7, 7, 7})},
        PackCase{"RunOfFourPacks", Bytes({0, 7, 7, 7, 7}), Bytes({1, 0, 0, 1, 7, 3})},
        PackCase{"SevenZeros", Repeated(7, 0), Bytes({1, 0, 1, 0, 6})},
        PackCase{"RunOf300", Repeated(300, 9), Bytes({0, 0, 0, 9, 0, 0x2B, 0x01})},
        PackCase{"Empty", {}, Bytes({0, 0})},
        // All 256 values: table mode. Four equal bytes stay copied...
        PackCase{"TableModeRunOfFour", Concat({AllByteValues(), Repeated(3, 255)}),
                 Concat({Bytes({0x05, 0x01}), AllByteValues(), Repeated(3, 255)})},
        // ...five become the byte and a count, with the count's offset listed.
        PackCase{"TableModeRunOfFive", Concat({AllByteValues(), Repeated(4, 255)}),
                 Concat({Bytes({0x03, 0x01}), AllByteValues(), Bytes({4, 0x02, 0x01})})}),
    [](const auto& info) { return info.param.name; });

TEST(FileStore, TableModeListsTheLastRunFirst) {
  const auto chunk = Concat({Repeated(6, 1), AllByteValues(), Repeated(300, 2)});
  const auto body = FileStore::PackChunk(chunk);
  // Data: T, 01 05, the 256 values, 02 00 2B 01; then the offsets, second run first.
  const std::size_t t = body[0] | (body[1] << 8);
  ASSERT_EQ(body.size(), t + 4);
  EXPECT_EQ(body[t] | (body[t + 1] << 8), 2 + 2 + 256 + 1);  // the second run's count
  EXPECT_EQ(body[t + 2] | (body[t + 3] << 8), 3);            // the count after the first run's byte
  EXPECT_EQ(Unpack(body, chunk.size()), chunk);
}

TEST(FileStore, ChunksOfAtMost65533Bytes) {
  for (std::size_t size : {std::size_t{65533}, std::size_t{65534}}) {
    std::vector<std::uint8_t> contents(size);
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<std::uint8_t>(i * 7 % 251);
    const auto container = FileStore::Write({{"f", contents}});
    const auto store = FileStore::Read(container);
    EXPECT_EQ(store.Files()[0].Contents, contents);
    // Header: magic, count, name length, name, stored length, unpacked size, first block length.
    const std::size_t first_block = container[21] | (container[22] << 8);
    const std::size_t blocks = (size == 65533) ? 1 : 2;
    const std::size_t stored_length = container[13] | (container[14] << 8) | (container[15] << 16);
    // The stored length covers the four-byte unpacked size, then per block a two-byte length plus
    // its body; a 65534-byte file spills one byte into a second block whose body is the marker
    // header plus that literal byte, 2 + 3 bytes.
    EXPECT_EQ(stored_length, 4 + 2 + first_block + (blocks == 2 ? 2 + 3 : 0)) << size;
  }
}

TEST(FileStore, RandomContentsRoundTrip) {
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    // Sizes reach 199999 so most files span several blocks; an alphabet of up to 256 values
    // sometimes forces table mode.
    std::vector<std::uint8_t> contents(random() % 200000);
    const int alphabet = 1 + static_cast<int>(random() % 256);
    for (std::size_t i = 0; i < contents.size();) {
      // Mostly runs of one to three, but one draw in four allows up to 400, long enough for 16-bit
      // counts.
      const std::size_t run = 1 + random() % (random() % 4 == 0 ? 400 : 3);
      const auto value = static_cast<std::uint8_t>(random() % alphabet);
      for (std::size_t k = 0; k < run && i < contents.size(); ++k) contents[i++] = value;
    }
    // An empty second file checks that zero-length contents survive beside a packed one.
    const auto store = FileStore::Read(FileStore::Write({{"a", contents}, {"b", {}}}));
    ASSERT_EQ(store.Files().size(), 2u);
    EXPECT_EQ(store.Files()[0].Contents, contents) << "round " << round;
    EXPECT_TRUE(store.Files()[1].Contents.empty());
  }
}

TEST(FileStore, ReadsTheOlderUnpackedVariant) {
  // No magic: file count 1, four bytes that end up in neither name nor contents, then name length
  // 3 with "a.b" and contents length 2 with "hi".
  const auto container =
      Bytes({1, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 3, 0, 0, 0, 'a', '.', 'b', 2, 0, 0, 0, 'h', 'i'});
  const auto store = FileStore::Read(container);
  ASSERT_EQ(store.Files().size(), 1u);
  EXPECT_EQ(store.Files()[0].Name, "a.b");
  EXPECT_EQ(store.Files()[0].Contents, Bytes("hi"));
}

struct DamagedContainer {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

class FileStoreDamage : public testing::TestWithParam<DamagedContainer> {};

TEST_P(FileStoreDamage, IsAnErrorNeverACrash) {
  EXPECT_THROW(FileStore::Read(GetParam().bytes), StorageError);
}

std::vector<std::uint8_t> Sfp1(std::vector<std::uint8_t> after_magic) {
  return Concat({Bytes("SFP1"), after_magic});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileStoreDamage,
    testing::Values(
        DamagedContainer{"Empty", {}},
        DamagedContainer{"HugeFileCount", Sfp1(Bytes({0xFF, 0xFF, 0xFF, 0x7F}))},
        DamagedContainer{"NegativeNameLength", Sfp1(Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}))},
        DamagedContainer{"StoredLengthPastEnd",
                         Sfp1(Bytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 100, 0, 0, 0, 1, 0, 0, 0}))},
        // Unpacks to more than the stated size: stops instead of writing past it.
        DamagedContainer{"MoreThanStated", Sfp1(Bytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 11, 0, 0,
                                                       0, 2, 0, 0, 0, 5, 0, 1, 0,   1,  7, 0xFF}))},
        DamagedContainer{"FewerThanStated", Sfp1(Bytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 9, 0,
                                                        0, 0, 9, 0, 0, 0, 3, 0, 1,   0, 7}))},
        // A body that ends inside a run: marker and fill but no count.
        DamagedContainer{"EndsInsideRun", Sfp1(Bytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 10, 0, 0,
                                                      0, 9, 0, 0, 0, 4, 0, 1, 0,   1,  7}))},
        DamagedContainer{"BlockLengthPastFile", Sfp1(Bytes({1, 0, 0, 0, 1, 0, 0, 0, 'x', 6, 0, 0, 0,
                                                            1, 0, 0, 0, 0xFF, 0xFF}))},
        DamagedContainer{"OlderVariantCut",
                         Bytes({1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'a', 9, 0, 0, 0, 'h'})}),
    [](const auto& info) { return info.param.name; });

TEST(FileStore, TableModeBodiesAreCheckedAgainstTheBody) {
  // T 0x0110 lies past a four-byte body; a one-byte table cannot hold a two-byte entry; an entry
  // of 258 points at T itself; an entry of 1 points into the header.
  const std::vector<std::vector<std::uint8_t>> bodies = {
      Bytes({0x10, 0x01, 1, 2}),                                             // T past the body
      Concat({Bytes({0x02, 0x01}), Repeated(256, 1), Bytes({0x01})}),        // odd offset table
      Concat({Bytes({0x02, 0x01}), Repeated(256, 1), Bytes({0x02, 0x01})}),  // offset at T
      Concat({Bytes({0x02, 0x01}), Repeated(256, 1), Bytes({0x01, 0x00})}),  // offset before data
  };
  for (const auto& body : bodies) {
    // The limit of 1 << 20 is far above any of these bodies, so only the table checks can make
    // them fail.
    EXPECT_THROW(Unpack(body, 1 << 20), StorageError);
  }
}

TEST(FileStore, ExtractCreatesFoldersAndReplacesFiles) {
  TempFolder folder;
  const auto store = FileStore::Read(FileStore::Write({{"texts.dat", Bytes("new contents")}}));
  const auto nested = folder / "a" / "b" / "texts.dat";
  // The missing folders a and b are created for the nested path.
  EXPECT_TRUE(store.Extract(0, nested));
  EXPECT_EQ(ReadWholeFile(nested), Bytes("new contents"));

  const auto existing = folder / "texts.dat";
  TableFile::Save(Table{}, existing);  // Something longer is replaced completely.
  EXPECT_TRUE(store.Extract(0, existing));
  EXPECT_EQ(ReadWholeFile(existing), Bytes("new contents"));

  // Index 1 is past the single stored file, and existing / "inside" needs a folder where a file
  // stands; both give false.
  EXPECT_FALSE(store.Extract(1, folder / "other.dat"));  // No such stored file.
  EXPECT_FALSE(store.Extract(0, existing / "inside"));   // A file stands where a folder must.
}

}  // namespace
}  // namespace versetta
