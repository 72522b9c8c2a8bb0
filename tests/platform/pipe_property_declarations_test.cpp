// The base library's surface-tension and polymer liquid-density declarations the pipes call:
// argument shapes, entry points, the list they keep and the mode they are built with.
#include "kt_base.h"
#include "kt_procedures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PipePropertyDeclarations, ShapesEntriesAndLists)
{
    KT_COMPONENTLISTNAME comps;
    KTProc_PSURF_TENS surface(true, 0, &comps);
    KTProc_PDENS_MOL_LIQP polymer(true, 0, &comps);
    // Temperature, pressure, the composition over the list; out the surface tension.
    const int surfaceDims[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(KTProc_PSURF_TENS::Dimensions(i), surfaceDims[i]) << i;
    // Temperature, pressure, the composition, the zeroth moment, the segment flows and the
    // second moment; out the molar density.
    const int polymerDims[] = {0, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(KTProc_PDENS_MOL_LIQP::Dimensions(i), polymerDims[i]) << i;
    EXPECT_EQ(std::string(surface.ProcedureName()), "XR55IF_spsurf_tens");
    EXPECT_EQ(std::string(polymer.ProcedureName()), "XR55IF_spdens_mol_liqp");
    EXPECT_EQ(std::string(surface.DLLName()), "Vornel");
    EXPECT_EQ(std::string(polymer.DLLName()), "Vornel");
    EXPECT_EQ(surface.ComponentListName(), &comps);
    EXPECT_EQ(polymer.ComponentListName(), &comps);
    EXPECT_EQ(kt::ProcedureMode<KTProc_PSURF_TENS>::value, 0);
    EXPECT_EQ(kt::ProcedureMode<KTProc_PDENS_MOL_LIQP>::value, 0);
}

}  // namespace
