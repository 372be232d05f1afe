#include <string>

#include "oauth/OAuthException.h"
#include "oauth/OAuthSupport.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonParserError.h"
#include "vanto/data/VariantContainers.h"

namespace oauth {

namespace {

struct ProblemText {
    const char* problem;
    const char* message;
};

constexpr ProblemText kProblems[] = {
    {"version_rejected", "The oauth_version isn't supported by the Service Provider."},
    {"parameter_absent", "A required parameter wasn't received."},
    {"parameter_rejected", "An unexpected parameter was received."},
    {"timestamp_refused", "The oauth_timestamp value is unacceptable to the Service Provider."},
    {"nonce_used",
     "The oauth_nonce value was used in a previous request, and consequently can't be used "
     "now."},
    {"signature_method_rejected",
     "The oauth_signature_method is unacceptable to the Service Provider."},
    {"signature_invalid", "The oauth_signature is invalid."},
    {"consumer_key_unknown", "The oauth_consumer_key is unknown to the Service Provider."},
    {"consumer_key_rejected",
     "The oauth_consumer_key is permanently unacceptable to the Service Provider."},
    {"consumer_key_refused",
     "The oauth_consumer_key is temporarily unacceptable to the Service Provider."},
    {"token_used", "The oauth_token has been consumed."},
    {"token_expired", "The oauth_token has expired."},
    {"token_revoked", "The oauth_token has been revoked."},
    {"token_rejected", "The oauth_token is unacceptable to the Service Provider."},
    {"verifier_invalid", "The oauth_verifier is incorrect."},
    {"additional_authorization_required",
     "User needs to give additional permissions before the Consumer is allowed access to the "
     "resource."},
    {"permission_unknown",
     "The User hasn't decided whether to permit this Consumer to access Protected Resources."},
    {"permission_denied",
     "The User refused to permit this Consumer to access Protected Resources."},
    {"user_refused", "The User is temporarily unacceptable to the Service Provider."},
};

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

void checkProblem(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const Parameters parameters = parseParameters(text);
    bool present = false;
    std::string problem;
    for (const auto& [name, value] : parameters) {
        if (name == "oauth_problem") {
            present = true;
            problem = value;
            break;
        }
    }
    if (present) {
        const char* message = "Unknown problem";
        for (const ProblemText& entry : kProblems) {
            if (lower(problem) == entry.problem) {
                message = entry.message;
            }
        }
        throw COAuthException(vanto::String::fromUTF8Bytes(message),
                              vanto::String::fromUTF8Bytes("oauth.exception." + problem));
    }
    if (text[0] != '{') {
        return;
    }
    vanto::P<vanto::IVariant> tree;
    try {
        tree = vanto::CJsonParser().parse(vanto::String::fromUTF8Bytes(text));
    } catch (const vanto::CJsonParserError&) {
        return;
    } catch (const vanto::CParseError&) {
        return;
    } catch (const vanto::CException& error) {
        throw COAuthException(error.getMessage(), "oauth.exception");
    }
    if (const auto* object = dynamic_cast<const vanto::CVariantMap*>(tree.get())) {
        const vanto::String error = object->getString("error", "");
        if (!error.isNull() && !error.isEmpty()) {
            throw COAuthException(error, "oauth.exception");
        }
    }
}

}  // namespace oauth
