#include "ui/host_scripts.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(HostScripts, TextsAreInsertedAsJsonStringLiterals) {
  EXPECT_EQ(data_status_script("Data sent at 10:00"), R"(ZEV.client.dataStatus("Data sent at 10:00");)");
  EXPECT_EQ(data_status_script("a \"b\" \\ c\nd</script>"), R"(ZEV.client.dataStatus("a \"b\" \\ c\nd</script>");)");
  // Bytes that are not UTF-8 cannot break the literal either.
  EXPECT_EQ(data_status_script("bad \xff byte"), "ZEV.client.dataStatus(\"bad \xef\xbf\xbd byte\");");
  EXPECT_EQ(offline_time_window_script("2023-11-14 22:13:20"),
            R"(ZEV.client.openOfflineTimeWindow("2023-11-14 22:13:20");)");
  EXPECT_EQ(client_version_script(), R"(ZEV.client.clientVersion("3.4.0.9");)");
  EXPECT_EQ(show_assistant_script(), R"(ZEV.client.handleVisible(); ZEV.client.clientVersion("3.4.0.9");)");
}

TEST(HostScripts, GlobalStatesAndCallbackArgumentsAreInsertedAsJsonValues) {
  EXPECT_EQ(set_global_state_script(R"({"state_type": 2, "note": "x\"); alert(1); //"})"),
            R"(ZEV.client.setGlobalState( {"note":"x\"); alert(1); //","state_type":2} ))");
  EXPECT_EQ(set_global_state_script("{\"state_type\": 0"), "");
  EXPECT_EQ(set_global_state_script("0); alert(1"), "");
  EXPECT_EQ(page_callback_script("ZEV.client.saved", true), "ZEV.client.saved(true);");
  EXPECT_EQ(page_callback_script("cb", nlohmann::json{{"a", "it's"}}), R"(cb({"a":"it's"});)");
}

TEST(HostScripts, TheHostKeyIsAJsonLiteralOrNull) {
  const std::string prefix = "(function(){var hostKey=";
  const std::string rest =
      ";var stored;Object.defineProperty(window,'ZTDATA',{configurable:true,enumerable:true,get:function(){return "
      "stored;},set:function(v){if(v&&typeof v==='object'){v.analytic_api_key=hostKey;}stored=v;}});})();";
  EXPECT_EQ(host_key_script(""), prefix + "null" + rest);
  EXPECT_EQ(host_key_script("abc123"), prefix + "\"abc123\"" + rest);
  EXPECT_EQ(host_key_script("a\"b\\c\nd"), prefix + R"("a\"b\\c\nd")" + rest);
}

}  // namespace
}  // namespace zt
