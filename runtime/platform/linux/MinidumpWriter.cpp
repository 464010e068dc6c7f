/*
 * Writes a minidump of the process from within it, without using the heap. prepare() does ahead of
 * a crash what cannot be done during one: it maps the single Buffers region, records the system
 * description and claims an unused real-time signal. write() then snapshots the memory map, lists
 * the threads, uses that signal to collect each other thread's registers and hold it still, and
 * appends the streams through a Writer. The header and directory go in last, into room left at the
 * start. All of this shares g_buf, so only one write() may run at a time.
 */
#ifdef __linux__
#include "runtime/platform/linux/MinidumpWriter.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "runtime/platform/MinidumpFormat.h"

namespace tova::platform::dumpwriter {
namespace {

namespace md = tova::minidump;
using std::uint32_t;
using std::uint64_t;
using std::uint8_t;

// Threads, modules and mappings beyond these limits are dropped without notice: a 1025th thread is
// neither stopped nor listed.
constexpr std::size_t kMaxThreads = 1024;
constexpr std::size_t kMaxModules = 1024;
constexpr std::size_t kMaxMappings = 16384;
constexpr std::size_t kMapsCapacity = 4u << 20;
constexpr std::size_t kStatusCapacity = 16384;
constexpr std::size_t kDirentCapacity = 16384;
constexpr std::size_t kMaxBuildId = 64;
constexpr std::size_t kNameCapacity = 4096;
// On x86-64 code may keep live data in the 128 bytes below the stack pointer without moving it.
constexpr uint64_t kRedZone = 128;
constexpr uint64_t kStackLimit = 512 * 1024;
constexpr int kCaptureWaitMs = 1000;
// Bounds how long a stopped thread waits, so that it runs on even if the release never comes.
constexpr int kReleaseWaitMs = 10000;

struct Mapping {
    uint64_t start, end, offset, inode;
    bool readable;
    uint32_t pathOffset, pathLength;  // into the maps text
};

struct ThreadSlot {
    pid_t tid;
    // 0 while no answer has come, 1 once the registers are in the slot, -1 if the signal could not
    // be sent.
    std::atomic<int> captured;
    greg_t gregs[NGREG];
    struct _libc_fpstate fp;
    bool hasFp;
    md::MemoryDescriptor stack;
    md::LocationDescriptor context;
};

// Everything lives in one region mapped by prepare().
struct Buffers {
    char maps[kMapsCapacity];
    std::size_t mapsLength;
    Mapping mappings[kMaxMappings];
    std::size_t mappingCount;
    char status[kStatusCapacity];
    char dirents[kDirentCapacity];
    ThreadSlot threads[kMaxThreads];
    std::size_t threadCount;
    md::Thread threadRecords[kMaxThreads];
    md::MemoryDescriptor memoryRecords[kMaxThreads];
    md::Module modules[kMaxModules];
    uint8_t context[md::kAmd64ContextSize];
    uint16_t name[kNameCapacity + 1];
    uint8_t cv[4 + kMaxBuildId];
    ucontext_t self;
};

Buffers* g_buf = nullptr;
int g_captureSignal = 0;
std::atomic<int> g_captureActive{0};
std::atomic<int> g_release{0};
char g_systemText[512];
uint32_t g_kernelVersion[3];
uint8_t g_processorCount = 1;

pid_t currentTid()
{
    return pid_t(::syscall(SYS_gettid));
}

void sleepMs(int ms)
{
    struct timespec t {0, long(ms) * 1000000L};
    ::nanosleep(&t, nullptr);
}

// --- reading /proc without allocating ---------------------------------------

std::size_t readWhole(const char* path, char* out, std::size_t capacity)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t used = 0;
    // /proc hands out its text in pieces, so reading goes on until nothing more comes or the
    // buffer is full. The result is not terminated; the returned length is its only end.
    while (used < capacity) {
        const ssize_t n = ::read(fd, out + used, capacity - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += std::size_t(n);
    }
    ::close(fd);
    return used;
}

// Returns where the digits stop, so the caller can check what follows: 7f3c-8000 gives 0x7f3c and
// points at the dash. Only lower-case digits count, which is what the kernel prints.
const char* parseHex(const char* p, const char* end, uint64_t& value)
{
    value = 0;
    for (; p < end; ++p) {
        const char c = *p;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + uint64_t(digit);
    }
    return p;
}

const char* parseDecimal(const char* p, const char* end, uint64_t& value)
{
    value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + uint64_t(*p - '0');
    return p;
}

const char* skipSpaces(const char* p, const char* end)
{
    while (p < end && *p == ' ')
        ++p;
    return p;
}

const char* skipField(const char* p, const char* end)
{
    while (p < end && *p != ' ' && *p != '\n')
        ++p;
    return skipSpaces(p, end);
}

// "start-end perms offset dev inode path" per line.
void readMappings()
{
    Buffers& b = *g_buf;
    b.mapsLength = readWhole("/proc/self/maps", b.maps, kMapsCapacity);
    b.mappingCount = 0;
    const char* p = b.maps;
    const char* end = b.maps + b.mapsLength;
    while (p < end && b.mappingCount < kMaxMappings) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        // For "1000-3000 r-xp 2000 08:01 42 /a" this yields start 0x1000, end 0x3000, readable,
        // offset 0x2000, inode 42 and the path /a. Each step is bounded by lineEnd, so a short
        // line leaves the remaining numbers zero.
        Mapping m {};
        const char* q = parseHex(p, lineEnd, m.start);
        if (q < lineEnd && *q == '-') {
            q = parseHex(q + 1, lineEnd, m.end);
            q = skipSpaces(q, lineEnd);
            m.readable = q < lineEnd && *q == 'r';
            q = skipField(q, lineEnd);
            q = skipSpaces(parseHex(q, lineEnd, m.offset), lineEnd);
            q = skipField(q, lineEnd);
            q = skipSpaces(parseDecimal(q, lineEnd, m.inode), lineEnd);
            m.pathOffset = uint32_t(q - b.maps);
            m.pathLength = uint32_t(lineEnd - q);
            if (m.end > m.start)
                b.mappings[b.mappingCount++] = m;
        }
        p = lineEnd + 1;
    }
}

// Answers from the snapshot, whose ranges the kernel lists in rising order. at moves from one
// mapping's end to the next: with 0x1000-0x2000 and 0x2000-0x3000 readable, 0x1000 bytes from
// 0x1800 pass, while a gap stops at short of end and fails. An address range that wraps is
// refused.
bool isReadable(uint64_t address, uint64_t size)
{
    const Buffers& b = *g_buf;
    uint64_t at = address;
    const uint64_t end = address + size;
    if (end < address)
        return false;
    for (std::size_t i = 0; i < b.mappingCount && at < end; ++i) {
        const Mapping& m = b.mappings[i];
        if (m.start <= at && at < m.end) {
            if (!m.readable)
                return false;
            at = m.end;
        }
    }
    return at >= end;
}

const Mapping* mappingOf(uint64_t address)
{
    const Buffers& b = *g_buf;
    for (std::size_t i = 0; i < b.mappingCount; ++i) {
        if (b.mappings[i].start <= address && address < b.mappings[i].end)
            return &b.mappings[i];
    }
    return nullptr;
}

bool samePath(const Mapping& a, const Mapping& b)
{
    return a.inode == b.inode && a.pathLength == b.pathLength &&
           std::memcmp(g_buf->maps + a.pathOffset, g_buf->maps + b.pathOffset, a.pathLength) == 0;
}

// --- threads -----------------------------------------------------------------

struct LinuxDirent64 {
    uint64_t ino;
    int64_t off;
    unsigned short reclen;
    unsigned char type;
    // The name continues past this byte to its terminator; reclen leads to the next record.
    char name[1];
};

// The calling thread always takes slot 0 and counts as captured, because write() fills in its
// registers itself; the other threads start at 1. If the directory cannot be opened, slot 0 is the
// whole list.
void listThreads(pid_t self)
{
    Buffers& b = *g_buf;
    b.threadCount = 0;
    b.threads[b.threadCount].tid = self;
    b.threads[b.threadCount++].captured.store(1);
    const int fd = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, b.dirents, kDirentCapacity);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(b.dirents + at);
            at += entry->reclen;
            uint64_t tid = 0;
            const char* nameEnd = entry->name;
            while (*nameEnd)
                ++nameEnd;
            if (entry->name[0] < '0' || entry->name[0] > '9' ||
                parseDecimal(entry->name, nameEnd, tid) != nameEnd || pid_t(tid) == self ||
                b.threadCount >= kMaxThreads)
                continue;
            ThreadSlot& slot = b.threads[b.threadCount++];
            slot.tid = pid_t(tid);
            slot.hasFp = false;
            slot.captured.store(0);
        }
    }
    ::close(fd);
}

void copyContext(ThreadSlot& slot, const ucontext_t* uc)
{
    std::memcpy(slot.gregs, uc->uc_mcontext.gregs, sizeof slot.gregs);
    slot.hasFp = uc->uc_mcontext.fpregs != nullptr;
    if (slot.hasFp)
        std::memcpy(&slot.fp, uc->uc_mcontext.fpregs, sizeof slot.fp);
}

// Runs on each other thread: hand over the registers, then hold still so that
// the stack being written does not change.
void onCaptureSignal(int, siginfo_t* info, void* context)
{
    // The interrupted code may be about to read errno, which the calls here can change.
    const int savedErrno = errno;
    // Takes only a request sent by tgkill from this process while a capture is running; the same
    // signal from elsewhere passes without effect.
    if (g_captureActive.load() && info->si_code == SI_TKILL && info->si_pid == ::getpid()) {
        const pid_t tid = currentTid();
        Buffers& b = *g_buf;
        for (std::size_t i = 1; i < b.threadCount; ++i) {
            if (b.threads[i].tid != tid)
                continue;
            copyContext(b.threads[i], static_cast<const ucontext_t*>(context));
            // Set after the copy, since the writing thread reads the slot once it sees 1.
            b.threads[i].captured.store(1);
            for (int waited = 0; !g_release.load() && waited < kReleaseWaitMs; ++waited)
                sleepMs(1);
            break;
        }
    }
    errno = savedErrno;
}

void captureOtherThreads()
{
    Buffers& b = *g_buf;
    if (!g_captureSignal)
        return;
    // Cleared before any signal goes out, or threads would see the last dump's release and not
    // hold still.
    g_release.store(0);
    g_captureActive.store(1);
    const pid_t pid = ::getpid();
    for (std::size_t i = 1; i < b.threadCount; ++i) {
        if (::syscall(SYS_tgkill, pid, b.threads[i].tid, g_captureSignal) != 0)
            b.threads[i].captured.store(-1);
    }
    // Threads that block the signal or have ended never answer; they are
    // listed without registers.
    for (int waited = 0; waited < kCaptureWaitMs; ++waited) {
        bool pending = false;
        for (std::size_t i = 1; i < b.threadCount && !pending; ++i)
            pending = b.threads[i].captured.load() == 0;
        if (!pending)
            break;
        sleepMs(1);
    }
}

void releaseOtherThreads()
{
    g_release.store(1);
    g_captureActive.store(0);
}

// --- the file ----------------------------------------------------------------

struct Writer {
    int fd;
    uint64_t pos;
    // Stays false after the first failure; writing continues and write() reports it at the end.
    bool ok;

    void align()
    {
        pos = (pos + 7) & ~uint64_t(7);
    }
    // Leaves a hole of zeros where memory cannot be copied.
    uint32_t put(const void* data, uint64_t size)
    {
        align();
        const uint64_t rva = pos;
        // Locations in the file are 32-bit, so nothing may end past 0xffffffff.
        if (rva + size > 0xffffffffull) {
            ok = false;
            return 0;
        }
        const char* p = static_cast<const char*>(data);
        uint64_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, p + done, size - done, off_t(rva + done));
            if (n < 0 && errno == EINTR)
                continue;
            // pwrite() reports unreadable source memory as EFAULT instead of raising a fault, so a
            // stack page that has gone costs its contents and not the dump.
            if (n <= 0) {
                if (errno != EFAULT)
                    ok = false;
                break;
            }
            done += uint64_t(n);
        }
        pos = rva + size;
        return uint32_t(rva);
    }
    md::LocationDescriptor putLocated(const void* data, uint64_t size)
    {
        const uint32_t rva = put(data, size);
        return {uint32_t(size), rva};
    }
};

// A UTF-16 counted string from UTF-8 bytes.
uint32_t putString(Writer& w, const char* text, std::size_t length)
{
    uint16_t* out = g_buf->name;
    std::size_t n = 0;
    // Leaves room for a surrogate pair; the terminator has the array's extra element.
    for (std::size_t i = 0; i < length && n + 2 <= kNameCapacity;) {
        const uint8_t c = uint8_t(text[i]);
        uint32_t code = 0xfffd;
        // The number of continuation bytes, from the lead byte's top bits; 9 marks a byte that
        // cannot start a character.
        std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (extra == 0) {
            code = c;
        } else if (extra <= 3 && i + extra < length) {
            // The mask keeps the lead byte's share of the character: for the bytes C3 A9 it is
            // 0x1f, leaving 3, and 3 * 64 + 0x29 gives 0xE9.
            code = c & (0x3f >> extra);
            for (std::size_t k = 1; k <= extra; ++k) {
                const uint8_t cc = uint8_t(text[i + k]);
                if ((cc >> 6) != 2) {
                    code = 0xfffd;
                    // Reading resumes at the byte that broke the sequence, which may start a
                    // character of its own.
                    extra = k - 1;
                    break;
                }
                code = (code << 6) | (cc & 0x3f);
            }
        } else {
            extra = 0;
        }
        i += extra + 1;
        // Characters above U+FFFF take two units: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (code >= 0x10000 && code <= 0x10ffff) {
            code -= 0x10000;
            out[n++] = uint16_t(0xd800 + (code >> 10));
            out[n++] = uint16_t(0xdc00 + (code & 0x3ff));
        } else {
            out[n++] = uint16_t(code > 0x10ffff ? 0xfffd : code);
        }
    }
    out[n] = 0;
    const uint32_t bytes = uint32_t(n * 2);
    const uint32_t rva = w.put(&bytes, sizeof bytes);
    w.pos = rva + sizeof bytes;  // the characters follow the length directly
    const uint64_t at = w.pos;
    const ssize_t written = ::pwrite(w.fd, out, (n + 1) * 2, off_t(at));
    if (written != ssize_t((n + 1) * 2))
        w.ok = false;
    w.pos = at + (n + 1) * 2;
    return rva;
}

void put64(uint8_t* at, uint64_t v)
{
    std::memcpy(at, &v, sizeof v);
}

void put32(uint8_t* at, uint32_t v)
{
    std::memcpy(at, &v, sizeof v);
}

void put16(uint8_t* at, uint16_t v)
{
    std::memcpy(at, &v, sizeof v);
}

// The AMD64 context record of a thread's registers.
md::LocationDescriptor putContext(Writer& w, const ThreadSlot& slot, bool known)
{
    uint8_t* c = g_buf->context;
    // One record buffer serves every thread, so it is cleared to keep the last thread's registers
    // out of this one.
    std::memset(c, 0, md::kAmd64ContextSize);
#if defined(__x86_64__)
    namespace x = md::amd64;
    put32(c + x::kContextFlags, known ? md::kAmd64ContextFlags : 0x00100000u);
    if (known) {
        const greg_t* g = slot.gregs;
        // Four 16-bit selectors packed in one register slot, low to high CS, GS, FS and SS:
        // 0x002b000000000033 holds CS 0x33 and SS 0x2b.
        const uint64_t csgsfs = uint64_t(g[REG_CSGSFS]);
        put16(c + x::kSegCs, uint16_t(csgsfs));
        put16(c + x::kSegGs, uint16_t(csgsfs >> 16));
        put16(c + x::kSegFs, uint16_t(csgsfs >> 32));
        put16(c + x::kSegSs, uint16_t(csgsfs >> 48));
        put32(c + x::kEFlags, uint32_t(g[REG_EFL]));
        // The record keeps the sixteen registers in this order, 8 bytes each, unlike gregs; RSP,
        // at index 4, lands 32 bytes after RAX.
        const int order[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                             REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
        for (int i = 0; i < 16; ++i)
            put64(c + x::kRax + 8 * i, uint64_t(g[order[i]]));
        put64(c + x::kRip, uint64_t(g[REG_RIP]));
        if (slot.hasFp) {
            put32(c + x::kMxCsr, slot.fp.mxcsr);
            static_assert(sizeof(struct _libc_fpstate) == 512, "the FXSAVE area");
            std::memcpy(c + x::kFltSave, &slot.fp, 512);
        }
    }
#else
    (void)slot;
    (void)known;
#endif
    return w.putLocated(c, md::kAmd64ContextSize);
}

uint64_t stackPointer(const ThreadSlot& slot)
{
#if defined(__x86_64__)
    return uint64_t(slot.gregs[REG_RSP]);
#else
    (void)slot;
    return 0;
#endif
}

uint64_t instructionPointer(const ThreadSlot& slot)
{
#if defined(__x86_64__)
    return uint64_t(slot.gregs[REG_RIP]);
#else
    (void)slot;
    return 0;
#endif
}

// Saves the live part of a stack, which grows downwards: from 128 bytes below the stack pointer to
// the end of its mapping, at most 512 KiB. With the pointer at 0x7000 in 0x5000-0x9000 that is
// 0x6f80 to 0x9000, 0x2080 bytes. The range stays empty if the registers are unknown or the
// pointer lies in no readable mapping.
void putThreadStack(Writer& w, ThreadSlot& slot, bool known)
{
    slot.stack = {};
    if (!known)
        return;
    const uint64_t sp = stackPointer(slot);
    const uint64_t low = sp >= kRedZone ? sp - kRedZone : 0;
    const Mapping* m = mappingOf(sp);
    if (!m || !m->readable)
        return;
    const uint64_t start = low < m->start ? m->start : low;
    const uint64_t end = m->end - start > kStackLimit ? start + kStackLimit : m->end;
    slot.stack.startOfMemoryRange = start;
    slot.stack.memory = w.putLocated(reinterpret_cast<const void*>(start), end - start);
}

// A count followed directly by its records.
template <class T>
md::LocationDescriptor putCounted(Writer& w, const T* records, uint32_t count)
{
    // put() would align the records as well and open a gap after the 4-byte count, so they are
    // written directly. Two records of 16 bytes give a size of 36.
    const uint32_t rva = w.put(&count, sizeof count);
    w.pos = rva + sizeof count;
    const uint64_t at = w.pos;
    if (count && ::pwrite(w.fd, records, count * sizeof(T), off_t(at)) != ssize_t(count * sizeof(T)))
        w.ok = false;
    w.pos = at + count * sizeof(T);
    return {uint32_t(w.pos - rva), rva};
}

// The GNU build id from the notes of the ELF image mapped at `base`.
std::size_t buildId(uint64_t base, uint8_t* out)
{
    using Ehdr = ElfW(Ehdr);
    using Phdr = ElfW(Phdr);
    if (!isReadable(base, sizeof(Ehdr)))
        return 0;
    const auto* eh = reinterpret_cast<const Ehdr*>(base);
    // The table is indexed as an array of Phdr, so entries of another size are refused.
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_phentsize != sizeof(Phdr) ||
        !isReadable(base + eh->e_phoff, uint64_t(eh->e_phnum) * sizeof(Phdr)))
        return 0;
    const auto* ph = reinterpret_cast<const Phdr*>(base + eh->e_phoff);
    const uint64_t page = uint64_t(::getpagesize());
    // The difference between the addresses in the file and those in memory. A fixed image at
    // 0x400000 whose first segment asks for 0x400000 gets 0; a relocatable one that asks for 0
    // gets base.
    uint64_t bias = base;
    for (int i = 0; i < eh->e_phnum; ++i) {
        if (ph[i].p_type == PT_LOAD) {
            bias = base - (uint64_t(ph[i].p_vaddr) & ~(page - 1));
            break;
        }
    }
    for (int i = 0; i < eh->e_phnum; ++i) {
        if (ph[i].p_type != PT_NOTE)
            continue;
        const uint64_t start = bias + ph[i].p_vaddr;
        const uint64_t size = ph[i].p_memsz;
        if (!isReadable(start, size))
            continue;
        for (uint64_t at = start; at + sizeof(ElfW(Nhdr)) <= start + size;) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const uint64_t nameAt = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes: a 4-byte name and a 20-byte ID after
            // the 12-byte header put the next note 36 bytes on.
            const uint64_t descAt = nameAt + ((note->n_namesz + 3) & ~3u);
            const uint64_t next = descAt + ((note->n_descsz + 3) & ~3u);
            if (next > start + size)
                break;
            // The name length of 4 counts the terminator of GNU; the size limit is what out can
            // hold.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::memcmp(reinterpret_cast<const void*>(nameAt), "GNU", 4) == 0 &&
                note->n_descsz <= kMaxBuildId) {
                std::memcpy(out, reinterpret_cast<const void*>(descAt), note->n_descsz);
                return note->n_descsz;
            }
            at = next;
        }
    }
    return 0;
}

md::LocationDescriptor putModules(Writer& w)
{
    Buffers& b = *g_buf;
    uint32_t count = 0;
    for (std::size_t i = 0; i < b.mappingCount && count < kMaxModules; ++i) {
        const Mapping& m = b.mappings[i];
        // An image starts where offset 0 of a named file is mapped; this passes over anonymous
        // memory and entries such as [stack].
        if (m.offset != 0 || m.inode == 0 || m.pathLength == 0 || b.maps[m.pathOffset] != '/')
            continue;
        if (!isReadable(m.start, SELFMAG) || std::memcmp(reinterpret_cast<const void*>(m.start), ELFMAG, SELFMAG) != 0)
            continue;
        // The image ends with the last nearby mapping of the same file.
        uint64_t end = m.end;
        // Mappings of other files in between are skipped, and another mapping of offset 0 marks a
        // second load. With offset 0 at 0x1000-0x2000 and a later part at 0x2000-0x5000, the image
        // size is 0x4000.
        for (std::size_t k = i + 1; k < b.mappingCount && k < i + 64; ++k) {
            if (!samePath(b.mappings[k], m))
                continue;
            if (b.mappings[k].offset == 0)
                break;
            end = b.mappings[k].end;
        }
        md::Module& module = b.modules[count++];
        std::memset(&module, 0, sizeof module);
        module.baseOfImage = m.start;
        module.sizeOfImage = uint32_t(end - m.start);
        module.moduleNameRva = putString(w, b.maps + m.pathOffset, m.pathLength);
        const std::size_t idLength = buildId(m.start, b.cv + 4);
        if (idLength) {
            put32(b.cv, md::kCvSignatureElfBuildId);
            module.cvRecord = w.putLocated(b.cv, 4 + idLength);
        }
    }
    return putCounted(w, b.modules, count);
}

md::LocationDescriptor putSystemInfo(Writer& w)
{
    md::SystemInfo info {};
#if defined(__x86_64__)
    info.processorArchitecture = md::kArchitectureAmd64;
#else
    info.processorArchitecture = md::kArchitectureUnknown;
#endif
    info.numberOfProcessors = g_processorCount;
    info.majorVersion = g_kernelVersion[0];
    info.minorVersion = g_kernelVersion[1];
    info.buildNumber = g_kernelVersion[2];
    info.platformId = md::kPlatformLinux;
    info.csdVersionRva = putString(w, g_systemText, std::strlen(g_systemText));
    return w.putLocated(&info, sizeof info);
}

}  // namespace

// Returns true even if no capture signal was found; dumps then hold registers and stack of the
// calling thread only.
bool prepare()
{
    if (g_buf)
        return true;
    void* memory = ::mmap(nullptr, sizeof(Buffers), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    g_buf = new (memory) Buffers;

    struct utsname names {};
    if (::uname(&names) == 0) {
        const char* parts[] = {names.sysname, " ", names.release, " ", names.version, " ", names.machine};
        std::size_t used = 0;
        for (const char* part : parts) {
            const std::size_t n = std::strlen(part);
            if (used + n + 1 > sizeof g_systemText)
                break;
            std::memcpy(g_systemText + used, part, n + 1);
            used += n;
        }
        const char* p = names.release;
        const char* end = p + std::strlen(p);
        // A release of the form 1.2.3-x gives 1, 2 and 3; parts that are absent give 0.
        for (uint32_t& v : g_kernelVersion) {
            uint64_t value = 0;
            p = parseDecimal(p, end, value);
            v = uint32_t(value);
            if (p < end && *p == '.')
                ++p;
        }
    }
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    g_processorCount = uint8_t(processors > 255 ? 255 : processors < 1 ? 1 : processors);

    // A real-time signal nobody handles carries the request for registers.
    for (int signal = SIGRTMAX; signal >= SIGRTMIN && !g_captureSignal; --signal) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
            current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_sigaction = onCaptureSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (::sigaction(signal, &action, nullptr) == 0)
            g_captureSignal = signal;
    }
    return true;
}

// Needs prepare() to have succeeded and fd open for writing; the caller closes it. The order
// matters: the memory map is read before stacks are sought in it, and the threads are listed
// before the signal goes to them.
bool write(int fd, const EXCEPTION_POINTERS* pointers)
{
    if (!g_buf)
        return false;
    Buffers& b = *g_buf;
    const pid_t self = currentTid();
    readMappings();
    listThreads(self);
    ThreadSlot& crashing = b.threads[0];
    if (pointers && pointers->ContextRecord) {
        copyContext(crashing, pointers->ContextRecord);
    } else {
        ::getcontext(&b.self);
        copyContext(crashing, &b.self);
    }
    captureOtherThreads();

    // The eight is the number of streams below, with the exception stream counted; another stream
    // needs more room both here and in directory.
    Writer w {fd, sizeof(md::Header) + 8 * sizeof(md::Directory), true};
    md::Directory directory[8];
    uint32_t streams = 0;
    directory[streams++] = {md::kSystemInfoStream, putSystemInfo(w)};

    md::MiscInfo misc {};
    misc.sizeOfInfo = sizeof misc;
    misc.flags1 = md::kMiscProcessId;
    misc.processId = uint32_t(::getpid());
    directory[streams++] = {md::kMiscInfoStream, w.putLocated(&misc, sizeof misc)};

    const std::size_t statusLength = readWhole("/proc/self/status", b.status, kStatusCapacity);
    directory[streams++] = {md::kLinuxProcStatusStream, w.putLocated(b.status, statusLength)};
    directory[streams++] = {md::kLinuxMapsStream, w.putLocated(b.maps, b.mapsLength)};

    uint32_t memoryCount = 0;
    for (std::size_t i = 0; i < b.threadCount; ++i) {
        ThreadSlot& slot = b.threads[i];
        // Read once, so that a late answer cannot give a thread a stack without registers.
        const bool known = slot.captured.load() == 1;
        slot.context = putContext(w, slot, known);
        putThreadStack(w, slot, known);
        md::Thread& record = b.threadRecords[i];
        std::memset(&record, 0, sizeof record);
        record.threadId = uint32_t(slot.tid);
        record.stack = slot.stack;
        record.threadContext = slot.context;
        if (slot.stack.memory.dataSize)
            b.memoryRecords[memoryCount++] = slot.stack;
    }
    // The stacks are in the file and the registers copied, so the threads need not be held for the
    // remaining streams.
    releaseOtherThreads();
    directory[streams++] = {md::kThreadListStream, putCounted(w, b.threadRecords, uint32_t(b.threadCount))};
    directory[streams++] = {md::kMemoryListStream, putCounted(w, b.memoryRecords, memoryCount)};
    directory[streams++] = {md::kModuleListStream, putModules(w)};

    if (pointers) {
        md::ExceptionStream e {};
        e.threadId = uint32_t(self);
        const int signal = pointers->Signal ? pointers->Signal : SIGABRT;
        // The signal number takes this field, and the caller's own code goes into
        // exceptionInformation[0] below.
        e.exceptionRecord.exceptionCode = uint32_t(signal);
        // For these signals si_addr holds the fault address; for others the instruction pointer
        // stands in.
        const bool fault = pointers->Signal == SIGSEGV || pointers->Signal == SIGBUS ||
                           pointers->Signal == SIGFPE || pointers->Signal == SIGILL;
        if (pointers->ExceptionRecord) {
            e.exceptionRecord.exceptionFlags = uint32_t(pointers->ExceptionRecord->si_code);
            if (fault)
                e.exceptionRecord.exceptionAddress = uint64_t(reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->si_addr));
        }
        if (!fault)
            e.exceptionRecord.exceptionAddress = instructionPointer(crashing);
        e.exceptionRecord.numberParameters = 1;
        e.exceptionRecord.exceptionInformation[0] = pointers->ExceptionCode;
        e.threadContext = crashing.context;
        directory[streams++] = {md::kExceptionStream, w.putLocated(&e, sizeof e)};
    }

    md::Header header {};
    header.signature = md::kSignature;
    header.version = md::kVersion;
    header.numberOfStreams = streams;
    header.streamDirectoryRva = sizeof header;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    header.timeDateStamp = uint32_t(now.tv_sec);
    // Saved because writing the header moves pos. The directory follows at streamDirectoryRva only
    // while sizeof(md::Header) is a multiple of 8, as put() aligns. A dump cut off before this
    // point has no signature.
    const uint64_t end = w.pos;
    w.pos = 0;
    w.put(&header, sizeof header);
    w.put(directory, streams * sizeof(md::Directory));
    // Gives the file its full length even where a hole was left at the end.
    return w.ok && ::ftruncate(fd, off_t(end)) == 0;
}

}  // namespace tova::platform::dumpwriter
#endif
