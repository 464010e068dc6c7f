/*
 * Defines the constants and packed records from which a minidump is assembled. A Header locates an
 * array of Directory entries, and each entry gives the type and place of one stream. Records
 * inside the streams refer to further data, such as stacks, names and register contexts, through
 * the same size-and-offset pairs. Field order and widths are the file format itself, so they
 * cannot be rearranged.
 */
#pragma once
// The records of the minidump file format, byte for byte as debuggers read
// them (little-endian, 4-byte packing).

#include <cstdint>

namespace tova::minidump {

// Stored little-endian, the bytes come out as 4d 44 4d 50, which reads "MDMP" in the file.
constexpr std::uint32_t kSignature = 0x504d444d;  // "MDMP"
constexpr std::uint32_t kVersion = 0xa793;

enum StreamType : std::uint32_t {
    kThreadListStream = 3,
    kModuleListStream = 4,
    kMemoryListStream = 5,
    kExceptionStream = 6,
    kSystemInfoStream = 7,
    kMiscInfoStream = 15,
    kLinuxProcStatusStream = 0x47670004,  // the text of /proc/self/status
    kLinuxMapsStream = 0x47670009,        // the text of /proc/self/maps
};

constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint16_t kArchitectureUnknown = 0xffff;
constexpr std::uint32_t kPlatformLinux = 0x8201;
constexpr std::uint32_t kMiscProcessId = 1;
// The letters are spelled from the high byte down; in the file the bytes read "LEpB".
constexpr std::uint32_t kCvSignatureElfBuildId = 0x4270454c;  // "BpEL", then the build id
constexpr std::uint32_t kAmd64ContextSize = 1232;
constexpr std::uint32_t kAmd64ContextFlags = 0x0010000f;  // control, integer, segments, floating point

#pragma pack(push, 4)
// rva is an offset from the start of the dump file, not an address in the process.
struct LocationDescriptor {
    std::uint32_t dataSize;
    std::uint32_t rva;
};

struct Header {
    std::uint32_t signature;
    std::uint32_t version;
    std::uint32_t numberOfStreams;
    std::uint32_t streamDirectoryRva;
    std::uint32_t checkSum;
    std::uint32_t timeDateStamp;
    std::uint64_t flags;
};

struct Directory {
    std::uint32_t streamType;
    LocationDescriptor location;
};

// Pairs an address in the crashed process with the place in the file where the bytes from there
// are stored.
struct MemoryDescriptor {
    std::uint64_t startOfMemoryRange;
    LocationDescriptor memory;
};

struct Thread {
    std::uint32_t threadId;
    std::uint32_t suspendCount;
    std::uint32_t priorityClass;
    std::uint32_t priority;
    std::uint64_t teb;
    MemoryDescriptor stack;
    LocationDescriptor threadContext;
};

struct FixedFileInfo {
    std::uint32_t words[13];
};

// Here the 4-byte packing matters: the fields before reserved0 take 92 bytes, and natural
// alignment would move it to 96 and grow the record from 108 to 112 bytes.
struct Module {
    std::uint64_t baseOfImage;
    std::uint32_t sizeOfImage;
    std::uint32_t checkSum;
    std::uint32_t timeDateStamp;
    std::uint32_t moduleNameRva;
    FixedFileInfo versionInfo;
    LocationDescriptor cvRecord;
    LocationDescriptor miscRecord;
    std::uint64_t reserved0;
    std::uint64_t reserved1;
};

// numberParameters tells how many entries of exceptionInformation count; the array keeps its full
// 15 places regardless.
struct Exception {
    std::uint32_t exceptionCode;
    std::uint32_t exceptionFlags;
    std::uint64_t exceptionRecord;
    std::uint64_t exceptionAddress;
    std::uint32_t numberParameters;
    std::uint32_t unusedAlignment;
    std::uint64_t exceptionInformation[15];
};

// threadId ties the exception to an entry of the thread list, and threadContext locates the
// registers at the time of the failure.
struct ExceptionStream {
    std::uint32_t threadId;
    std::uint32_t alignment;
    Exception exceptionRecord;
    LocationDescriptor threadContext;
};

struct SystemInfo {
    std::uint16_t processorArchitecture;
    std::uint16_t processorLevel;
    std::uint16_t processorRevision;
    std::uint8_t numberOfProcessors;
    std::uint8_t productType;
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    std::uint32_t buildNumber;
    std::uint32_t platformId;
    std::uint32_t csdVersionRva;
    std::uint16_t suiteMask;
    std::uint16_t reserved2;
    std::uint32_t cpu[6];
};

// flags1 tells readers which fields are filled in; processId counts only with kMiscProcessId set.
struct MiscInfo {
    std::uint32_t sizeOfInfo;
    std::uint32_t flags1;
    std::uint32_t processId;
    std::uint32_t processCreateTime;
    std::uint32_t processUserTime;
    std::uint32_t processKernelTime;
};
#pragma pack(pop)

// A changed field or lost packing stops the build here instead of shifting everything after it in
// the dump.
static_assert(sizeof(Header) == 32 && sizeof(Directory) == 12 && sizeof(MemoryDescriptor) == 16);
static_assert(sizeof(Thread) == 48 && sizeof(Module) == 108 && sizeof(Exception) == 152);
static_assert(sizeof(ExceptionStream) == 168 && sizeof(SystemInfo) == 56 && sizeof(MiscInfo) == 24);

// Offsets in the AMD64 context record.
namespace amd64 {
// The general registers lie 8 bytes apart from kRax on: kRsp is the fifth, 0x78 + 4 * 8 = 0x98,
// and kRip follows all sixteen at 0xf8.
constexpr std::uint32_t kContextFlags = 0x30, kMxCsr = 0x34, kSegCs = 0x38, kSegDs = 0x3a, kSegEs = 0x3c,
                        kSegFs = 0x3e, kSegGs = 0x40, kSegSs = 0x42, kEFlags = 0x44, kRax = 0x78,
                        kRsp = 0x98, kRip = 0xf8, kFltSave = 0x100;
}

}  // namespace tova::minidump
