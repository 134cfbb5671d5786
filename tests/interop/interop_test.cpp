// Save files exchanged with an independent implementation of the format: the runtime's BinaryFormatter,
// driven by peer.cs. Both directions, for every sample state; and since that formatter writes the same
// record order as ours, the files of both sides must be byte for byte the same.
#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

using model_test::readBytes;
using model_test::writeBytes;

std::string hexText(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out = "x";
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}

// The description both sides print and parse (see peer.cs).
std::string describe(const stavHry& s) {
    std::ostringstream o;
    o << "povolenyBankrot=" << s.povolenyBankrot << "\n";
    o << "bodovaHranica=" << s.bodovaHranica << "\n";
    o << "prehravatZvuky=" << s.prehravatZvuky << "\n";
    o << "rychlostAutomatuSec=" << bits(s.rychlostAutomatuSec) << "\n";
    o << "pocHracov=" << s.hraci.pocHracov << "\n";
    o << "aktualHrac=" << s.hraci.aktualHrac << "\n";
    o << "slots=" << s.hraci.hraci.size() << "\n";
    for (const auto& slot : s.hraci.hraci) {
        if (!slot) {
            o << "hrac=null\n";
            continue;
        }
        const Hrac& h = *slot;
        o << "hrac=" << hexText(h.meno) << "," << h.body << "," << h.maxPlatnyHod << "," << h.maxNeplatnyHod
          << "," << h.pocHodov << "," << h.pocNulovychHodov << "," << h.pocBankrotov << "," << h.typHraca
          << "\n";
    }
    o << "mojIndex=" << s.hraci.mojIndex << "\n";
    o << "cisloKola=" << s.cisloKola << "\n";
    o << "koniecHry=" << s.koniecHry << "\n";
    o << "indexJazyka=" << s.indexJazyka << "\n";
    o << "logAutomatu=" << hexText(s.logAutomatu) << "\n";
    o << "pomTexty=" << s.pomTexty << "\n";
    o << "Grafika=" << bits(s.Grafika) << "\n";
    o << "nalogovany=" << s.nalogovany << "\n";
    return o.str();
}

class MonoPeer : public ::testing::Test {
protected:
    // Runs the peer; returns its exit status, with its stdout in `out`.
    int peer(const std::string& args, const std::string& input, std::string& out,
             const char* exe = TAMBREL_PEER) {
        writeBytes(dir / "in.txt", input);
        std::string command = std::string("'") + TAMBREL_MONO + "' '" + exe + "' " + args + " < '" +
                              (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "'";
        int raw = std::system(command.c_str());
        out = readBytes(dir / "out.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    model_test::TempFolder dir;
};

std::vector<model_test::NamedState> cases() {
    auto all = model_test::sampleStates();
    // Equal strings become one string object on the peer's side: the second is written as a reference.
    stavHry shared = model_test::threePlayers();
    shared.hraci.getHrac(2).meno = "Anna";
    shared.logAutomatu = "Anna";
    all.push_back({"shared strings", shared});
    return all;
}

TEST_F(MonoPeer, ReadsWhatWeWrite) {
    for (const auto& [name, state] : cases()) {
        auto file = dir / "ours.dat";
        ASSERT_FALSE(model::writeStateFile(file, state));
        std::string out;
        ASSERT_EQ(peer("read '" + file.string() + "'", "", out), 0) << name;
        EXPECT_EQ(out, describe(state)) << name;
    }
}

TEST_F(MonoPeer, WeReadWhatItWritesAndTheBytesAgree) {
    for (const auto& [name, state] : cases()) {
        auto file = dir / "theirs.dat";
        std::string out;
        ASSERT_EQ(peer("write '" + file.string() + "'", describe(state), out), 0) << name;
        auto read = model::readStateFile(file);
        ASSERT_TRUE(read.state) << name << ": " << read.error;
        EXPECT_TRUE(*read.state == state) << name;
        EXPECT_EQ(readBytes(file), model::encodeState(state)) << name;
    }
}

TEST_F(MonoPeer, WeReadWhatAnotherBuildWrites) {
    // Its classes are the same by name, but its library is "OtherBuild, Version=0.0.0.0, ...".
    const stavHry state = model_test::threePlayers();
    auto file = dir / "other.dat";
    std::string out;
    ASSERT_EQ(peer("write '" + file.string() + "'", describe(state), out, TAMBREL_OTHER_PEER), 0);
    ASSERT_NE(readBytes(file).find("OtherBuild, Version=0.0.0.0"), std::string::npos);
    auto read = model::readStateFile(file);
    ASSERT_TRUE(read.state) << read.error;
    EXPECT_TRUE(*read.state == state);
}

} // namespace
