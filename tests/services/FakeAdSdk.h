#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "services/ads/AdSdk.h"

namespace Trelix6::test {

using Net::Orvane::Service::AdError;
using Net::Orvane::Service::AdInfo;
using Net::Orvane::Service::AdKind;
using Net::Orvane::Service::ConsentGeography;

// A scripted ad SDK: it records every call with the frame it came in, answers readiness
// from `ready`, and reports only what the test fires.
class FakeAdSdk : public Net::Orvane::Service::IAdSdk {
public:
    struct Call {
        long long frame;
        std::string what;
    };

    std::vector<Call> calls;
    std::map<AdKind, bool> ready;
    float adaptiveHeight = 50.0f;
    ConsentGeography geography = ConsentGeography::Other;
    Net::Orvane::Service::IAdSdkListener* listener = nullptr;

    std::vector<std::string> callsNamed(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.what);
        return out;
    }
    std::vector<long long> framesOf(const std::string& what) const {
        std::vector<long long> out;
        for (const auto& c : calls)
            if (c.what == what) out.push_back(c.frame);
        return out;
    }

    void SetListener(Net::Orvane::Service::IAdSdkListener* l) override {
        listener = l;
        note(l ? "listener" : "listener none");
    }
    void SetVerboseLogging(bool on) override { note(std::string("verbose ") + (on ? "on" : "off")); }
    void SetCreativeDebuggerEnabled(bool on) override { note(std::string("debugger ") + (on ? "on" : "off")); }
    void SetHasUserConsent(bool c) override { note(std::string("consent ") + (c ? "true" : "false")); }
    void SetDoNotSell(bool d) override { note(std::string("do-not-sell ") + (d ? "true" : "false")); }
    void SetDataProcessingOptions(const std::vector<std::string>& o) override {
        note("data-processing " + std::to_string(o.size()));
    }
    void Initialize() override { note("initialize"); }
    bool IsReady(AdKind kind, const std::string&) override { return ready[kind]; }
    void Load(AdKind kind, const std::string&) override { note("load " + name(kind)); }
    void Show(AdKind kind, const std::string&) override { note("show " + name(kind)); }
    void CreateBanner(const std::string&) override { note("banner create"); }
    void StartBannerAutoRefresh(const std::string&) override { note("banner refresh start"); }
    void StopBannerAutoRefresh(const std::string&) override { note("banner refresh stop"); }
    void ShowBanner(const std::string&) override { note("banner show"); }
    void HideBanner(const std::string&) override { note("banner hide"); }
    float AdaptiveBannerHeight(float) override { return adaptiveHeight; }
    ConsentGeography ConsentFlowUserGeography() override { return geography; }
    void ShowConsentFlow(std::function<void(std::optional<std::string>)> done) override {
        note("consent flow");
        if (done) done(std::nullopt);
    }

    static std::string name(AdKind kind) {
        switch (kind) {
            case AdKind::Rewarded: return "rewarded";
            case AdKind::Interstitial: return "interstitial";
            case AdKind::Banner: return "banner";
        }
        return "?";
    }

private:
    void note(std::string what) {
        engine::Engine* e = engine::Engine::current();
        calls.push_back({e ? e->clock().frameCount : -1, std::move(what)});
    }
};

}  // namespace Trelix6::test
