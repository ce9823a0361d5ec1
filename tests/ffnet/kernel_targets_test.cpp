#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// Each of the engine's vector loops is built twice, run_avx2<Loop> and
// run_baseline<Loop> (ffnet/lanes.hpp), and each build must hold the whole
// loop: Loop::run and all it calls are always_inline. A helper left out of
// line would be built once, for any x86-64, and called from both builds.
// The library's disassembly shows whether they are whole: every AVX2 build
// uses ymm registers, no baseline build does (unless the whole program is
// built with AVX, e.g. -march=haswell), and neither calls or jumps out of
// itself, but to the sanitizers' checks and memcpy. At -O2 GCC might inline a helper
// that lacks always_inline by itself; unoptimised (the Debug build of
// ./test) it inlines only what must be, so there a missing always_inline
// is a call.
namespace {

struct Function {
    std::string name;
    bool avx2 = false;               // run_avx2, else run_baseline
    std::string loop;                // the Loop and arguments: the same for both builds
    bool ymm = false;                // uses a ymm register
    std::vector<std::string> calls;  // calls or jumps out of itself
};

// Built with -march=haswell or the like, the baseline has AVX too.
#ifdef __AVX__
constexpr bool whole_program_has_avx = true;
#else
constexpr bool whole_program_has_avx = false;
#endif

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The symbol a call or jump goes to: its relocation, in an object not yet
// linked, or else the function objdump names with the target address.
std::string target_of(const std::string& insn, const std::string& next)
{
    const std::size_t reloc = next.find("R_X86_64_");
    if (reloc != std::string::npos) {
        std::string sym = next.substr(next.find('\t', reloc) + 1);
        const std::size_t off = sym.find_last_of("+-");
        if (off != std::string::npos && sym.compare(off + 1, 2, "0x") == 0)
            sym.resize(off);
        return sym;
    }
    const std::size_t open = insn.find('<');
    if (open == std::string::npos)
        return "";  // indirect
    std::string sym = insn.substr(open + 1, insn.rfind('>') - open - 1);
    const std::size_t off = sym.rfind("+0x");
    if (off != std::string::npos)
        sym.resize(off);
    return sym;
}

// The sanitizers' checks, and the C library's byte copies: unoptimised,
// with UBSan's checks of their arguments, the loads and stores of lanes are
// calls to memcpy.
bool allowed_target(const std::string& sym)
{
    for (const char* prefix : {"__asan_", "__ubsan_", "__sanitizer_", "__stack_chk_fail"})
        if (starts_with(sym, prefix))
            return true;
    for (const char* copy : {"memcpy", "memmove", "memset"})
        if (sym == copy)
            return true;
    return false;
}

std::vector<std::string> disassembly()
{
    const std::string command = std::string("'") + LMW_OBJDUMP + "' -d -C --no-show-raw-insn -r '" +
                                LMW_FFNET_LIBRARY + "' 2>/dev/null";
    std::vector<std::string> lines;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return lines;
    std::string line;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    if (pclose(out) != 0)
        lines.clear();
    return lines;
}

// The two builds of every loop in the library.
const std::vector<Function>& loop_builds()
{
    static const std::vector<Function> functions = [] {
        std::vector<Function> found;
        const std::vector<std::string> lines = disassembly();
        Function* f = nullptr;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& l = lines[n];
            if (!l.empty() && l[0] != ' ' && l[0] != '\t' && l.back() == ':' && l.find(" <") != std::string::npos) {
                const std::string name = l.substr(l.find(" <") + 2, l.size() - l.find(" <") - 4);
                f = nullptr;
                for (const bool avx2 : {true, false}) {
                    const std::string kind = avx2 ? "ffnet_detail::run_avx2<" : "ffnet_detail::run_baseline<";
                    const std::size_t at = name.find(kind);
                    if (at == std::string::npos)
                        continue;
                    found.push_back({name, avx2, name.substr(at + kind.size()), false, {}});
                    const std::size_t clone = found.back().loop.find(" [clone ");
                    if (clone != std::string::npos)
                        found.back().loop.resize(clone);
                    f = &found.back();
                }
                continue;
            }
            if (!f || l.find(":\t") == std::string::npos || l.find("R_X86_64_") != std::string::npos)
                continue;
            const std::string insn = l.substr(l.find(":\t") + 2);
            if (insn.find("%ymm") != std::string::npos)
                f->ymm = true;
            const bool call = starts_with(insn, "call");
            if (!call && !starts_with(insn, "jmp"))
                continue;
            const std::string next = n + 1 < lines.size() ? lines[n + 1] : "";
            const std::string target = target_of(insn, next);
            const bool relocated = next.find("R_X86_64_") != std::string::npos;
            if (!call && !relocated && target == f->name)
                continue;  // a jump inside the function
            if (!allowed_target(target))
                f->calls.push_back(insn + (relocated ? " -> " + target : ""));
        }
        return found;
    }();
    return functions;
}

TEST(KernelTargets, EveryLoopHasBothBuilds)
{
    std::map<std::string, std::set<bool>> builds;
    for (const Function& f : loop_builds())
        builds[f.loop].insert(f.avx2);
    ASSERT_FALSE(builds.empty()) << "no run_avx2 or run_baseline function in " << LMW_FFNET_LIBRARY
                                 << " (disassembled with " << LMW_OBJDUMP << ")";
    for (const auto& [loop, kinds] : builds)
        EXPECT_EQ(kinds.size(), 2u) << loop << ": only its " << (*kinds.begin() ? "AVX2" : "baseline") << " build";
    // The kernels: the two sums, the deltas, and the updates of each layer
    // for each kind of output, learning rate and previous terms.
    EXPECT_GE(builds.size(), 20u);
}

TEST(KernelTargets, Avx2BuildsUseYmmRegistersAndBaselinesNone)
{
    std::set<std::string> with_ymm;
    for (const Function& f : loop_builds())
        if (f.avx2 && f.ymm)
            with_ymm.insert(f.loop);
    for (const Function& f : loop_builds()) {
        if (f.avx2) {
            EXPECT_TRUE(with_ymm.count(f.loop)) << f.name << ": no ymm register";
        } else if (!whole_program_has_avx) {
            EXPECT_FALSE(f.ymm) << f.name << ": a ymm register in the baseline build";
        }
    }
}

TEST(KernelTargets, NoBuildCallsOutOfItself)
{
    for (const Function& f : loop_builds())
        for (const std::string& c : f.calls)
            ADD_FAILURE() << f.name << ": " << c;
}

}  // namespace
