// The three procedures on the real stdout, whose descriptor is pointed at a
// temporary file for the length of each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "erakutsi_zerrenda.hpp"
#include "espero.hpp"
#include "idatzi_katea.hpp"
#include "idatzi_osoa.hpp"
#include "prozesua.hpp"
#include "testu_irteera.hpp"

namespace zerrenda {
namespace {

class IrteeraEstandarra : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::fflush(stdout), 0);
    fitxategia_ = std::tmpfile();
    ASSERT_NE(fitxategia_, nullptr);
    gordea_ = dup(1);
    ASSERT_GE(gordea_, 0);
    ASSERT_EQ(dup2(fileno(fitxategia_), 1), 1);
    irteera_estandarra() = testu_irteera{stdout};
  }

  void TearDown() override {
    EXPECT_EQ(std::fflush(stdout), 0);
    EXPECT_EQ(dup2(gordea_, 1), 1);
    close(gordea_);
    EXPECT_EQ(std::fclose(fitxategia_), 0);
  }

  // What reached stdout so far.
  std::string idatzitakoa() {
    EXPECT_EQ(std::fflush(stdout), 0);  // the test process's stdout may be buffered
    return proba::korrontea_irakurri(fitxategia_);
  }

  static const irteera_kokapena& kokapena() { return irteera_estandarra().kokapena(); }

 private:
  std::FILE* fitxategia_ = nullptr;
  int gordea_ = -1;
};

TEST_F(IrteeraEstandarra, KateHutsaLerroAmaieraBakarrik) {
  idatzi_katea("");
  EXPECT_EQ(idatzitakoa(), "\n");
  EXPECT_EQ(kokapena(), (irteera_kokapena{1, 2, 1}));
}

TEST_F(IrteeraEstandarra, KateaBytezBytEtaLerroAmaiera) {
  idatzi_katea("ab\xe9\xff");
  idatzi_katea("c");
  EXPECT_EQ(idatzitakoa(), "ab\xe9\xff\nc\n");
  EXPECT_EQ(kokapena(), (irteera_kokapena{1, 3, 1}));
}

TEST_F(IrteeraEstandarra, OsoakElkarrenOndoanLerroIrekian) {
  idatzi_osoa(0);
  idatzi_osoa(std::numeric_limits<std::int32_t>::min());
  idatzi_osoa(-5);
  EXPECT_EQ(idatzitakoa(), "          0-2147483648         -5");
  EXPECT_EQ(kokapena(), (irteera_kokapena{34, 1, 1}));
}

TEST_F(IrteeraEstandarra, ZerrendaOsoaAzkenLerroaIrekita) {
  erakutsi_zerrenda();
  // The run's end adds the last line end; the procedure leaves it open.
  std::string espero = proba::espero_irteera();
  ASSERT_EQ(espero.back(), '\n');
  espero.pop_back();
  EXPECT_EQ(idatzitakoa(), espero);
  EXPECT_EQ(kokapena(), (irteera_kokapena{221, 2, 1}));
}

}  // namespace
}  // namespace zerrenda
