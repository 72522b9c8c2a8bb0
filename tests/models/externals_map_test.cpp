// The models that bind a sub-model's external references to differently named items of their
// own: each hands over its whole list of pairs, the listing shows it on the holder's declaration,
// and every reference the list names reaches the holder's item, not a stand-in.
#include "model_run.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;

struct Owner {
    const char* model;
    ModelConfig config;
    std::vector<std::string> holders;  // in declaration order, each given the list
    const char* list;                  // as the listing writes it
    std::vector<std::pair<std::string, std::string>> links;  // reference -> the owner's item
};

std::vector<Owner> Owners()
{
    using kt_test::MakeConfig;
    const char* pipe = "DX>L_EQV";
    const std::vector<std::pair<std::string, std::string>> elements{{"PCALC(1).DX", "L_EQV"},
                                                                    {"PCALC(2).DX", "L_EQV"}};
    return {
        {"STAGE", MakeConfig("true components", {"A", "B"}, {{"TRUECOMPS", "Yes"}}), {"PEFLASH2"},
         "GEN>RATEELEC,HLS>HL,LSF>LF,XS>X",
         {{"PEFLASH2(1).GEN", "RATEELEC"}, {"PEFLASH2(1).HLS", "HL"}, {"PEFLASH2(1).LSF", "LF"}, {"PEFLASH2(1).XS", "X"}}},
        {"TUBRX_COOLANT1",
         MakeConfig("true-component liquid", {"A", "B"}, {{"CVALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
         {"H", "P", "FC", "FH"},
         "XDOMAIN>XLEN",
         {{"H.XDOMAIN", "XLEN"}, {"P.XDOMAIN", "XLEN"}, {"FC(1,\"A\").XDOMAIN", "XLEN"}, {"FC(1,\"B\").XDOMAIN", "XLEN"},
          {"FH(1).XDOMAIN", "XLEN"}}},
        {"PIPE_CDP", MakeConfig("defaults", {"A"}, {}), {"PCALC"}, pipe, elements},
        {"PIPE_CDP2", MakeConfig("defaults", {"A"}, {}), {"PCALC"}, pipe, elements},
        {"PIPE_CDP3", MakeConfig("defaults", {"A"}, {}), {"PCALC"}, pipe, elements},
    };
}

TEST(ExternalsMap, EachOwnerBindsItsSubModelsReferencesToItsOwnItems)
{
    for (const Owner& o : Owners()) {
        SCOPED_TRACE(o.model);
        kt::ClearJournal();
        ModelRun r(o.model, o.config);
        ASSERT_TRUE(r.ok()) << r.error;

        // Read to the list's end, not to its first zero byte; and no other list is handed over.
        std::vector<std::pair<std::string, std::string>> handed, expected;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::ExternalsMap) handed.emplace_back(e.obj->Name(), e.text);
        for (const std::string& h : o.holders) expected.emplace_back(h, o.list);
        EXPECT_EQ(handed, expected);

        const std::string listing = r.run->Listing();
        for (const std::string& h : o.holders) {
            // The holder's own line, not a sub-model's item of the same name.
            const size_t at = listing.find("\ndeclare " + h + " ");
            ASSERT_NE(at, std::string::npos) << h;
            const std::string line = listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::string("externals=") + o.list) << line;
        }

        for (const auto& [reference, item] : o.links) {
            std::string error;
            auto* ref = dynamic_cast<KT_ExternalBase*>(r.run->Resolve(reference, error));
            ASSERT_NE(ref, nullptr) << reference << ": " << error;
            KT_Containable* target = r.run->Resolve(item, error);
            ASSERT_NE(target, nullptr) << item << ": " << error;
            // The owner's item may itself be a reference (the sub-model pipes' L_EQV): the chain
            // goes on to what that one reaches.
            if (auto* chained = dynamic_cast<KT_ExternalBase*>(target)) target = chained->ExternalLink();
            EXPECT_EQ(ref->ExternalLink(), target) << reference << " stands for " << item;
            EXPECT_NE(listing.find("\ndeclare " + reference.substr(reference.rfind('.') + 1) + " external dir=0 desc=-\n"),
                      std::string::npos)
                << reference;
        }
    }
}

}  // namespace
