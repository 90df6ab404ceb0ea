/*
 * Waits for the front dialog, closes it and names it for the test, and merges the logged SDK and
 * host calls into one list in time order, so a test can check what the scene showed and sent.
 */
#include "tests/survey/SurveySceneFixture.h"

#include "dialogs/MessageDialog.h"
#include "platform/java/HostScript.h"

#include <algorithm>
#include <utility>

namespace surveytest {

std::string SurveySceneFixture::closeFrontDialog() {
  NewDialog* dialog = nullptr;
  for (int i = 0; i < 300; ++i) {
    dialog = frontDialog();
    if (dialog && dialog->getState() == NewDialog::Open) break;
    frame();
  }
  EXPECT_NE(dialog, nullptr);
  if (!dialog) return "";
  EXPECT_EQ(dialog->getState(), NewDialog::Open);
  auto* message = dynamic_cast<MessageDialog*>(dialog);
  std::string id = message ? message->getMessageId() : "(dialog)";
  // The extra reference keeps the dialog readable while the loop below polls getParent(), since
  // leaving the layer may drop the last other reference. The matching release follows the last
  // use.
  dialog->retain();
  dialog->closeDialog();
  for (int i = 0; i < 300 && dialog->getParent(); ++i) frame();
  EXPECT_EQ(dialog->getParent(), nullptr) << id;
  dialog->release();
  frame();
  return id;
}

std::vector<std::string> SurveySceneFixture::analytics(const std::string& prefix) {
  std::vector<std::pair<int64_t, std::string>> calls;
  const auto& sdk = firebase::FirebaseControl::log();
  for (size_t i = 0; i < sdk.size(); ++i) {
    const auto& call = sdk.calls()[i];
    if (call.name == "analytics::LogEvent" || call.name == "analytics::SetUserProperty") {
      calls.emplace_back(sdk.stamp(i), standin::toString(call));
    }
  }
  const auto host = javahost::HostScript::log();
  for (size_t i = 0; i < host.size(); ++i) {
    if (host.calls()[i].name == "sendEvent") calls.emplace_back(host.stamp(i), standin::toString(host.calls()[i]));
  }
  // The two logs were appended one after the other, so only the stamps give the real order; on
  // equal stamps the stable sort leaves SDK calls ahead of host calls.
  std::stable_sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> texts;
  for (auto& [stamp, text] : calls) {
    if (text.find(prefix) != std::string::npos) texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace surveytest
