#pragma once

#include "engine/services/services.h"
#include "foundation/prelude.h"

namespace Ostwick::Facebook::FacebookController {

void StaticInitializationBSS();
void StaticInitialization();
void InitFB();

bool FacebookIsInitialized();
bool FacebookIsConnect();
/// These two are none while nobody is logged in.
std::optional<std::string> AccessToken();
std::optional<std::string> UserId();

/// Those who wait for the end of the initialisation.
Callback<>& OnInitialize();
void WaitFinishInitialization(const Callback<>& callback);
void OnInitComplete();

/// Calls back once: at once when logged in, else when the login is answered, whatever the answer.
void FacebookConnect(const Callback<>& callback);
void FacebookDisconnect();
void CallFBLogin();
void CallFBLoginForPublish();
void HandleResult(SocialService::LoginResult result);

} // namespace Ostwick::Facebook::FacebookController
