/*
 * Runs the certificate and secret helpers against real files in a temporary folder and inspects
 * what they leave on disk. The certificate tests read the PEM files back, let OpenSSL verify the
 * chain and names, and compare file texts between starts. The secret tests look at length,
 * characters, file mode and whether repeated loads agree.
 */
#include "support/TempFolder.h"
#include "server/security/LocalCertificates.h"
#include "server/security/SecretStore.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace cardroom::server::security {
namespace {

// Masks off the file type bits so the result compares directly with octal modes such as 0600. If
// stat fails, the test is marked failed and the zeroed struct yields 0.
unsigned Mode(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 0777;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caller owns the result and must X509_free it; it is null if the file can't be opened or
// parsed. Only the first certificate in the file is read, which for a chain file is the one that
// gets verified.
X509* ReadCertificate(const std::filesystem::path& file) {
    FILE* f = std::fopen(file.c_str(), "r");
    EXPECT_NE(f, nullptr) << file;
    X509* certificate = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
    if (f) {
        std::fclose(f);
    }
    return certificate;
}

TEST(LocalCertificates, FirstStartMakesACaAndAServerCertificateForLoopback) {
    TempFolder dir;
    const auto files = EnsureLocalCertificates(dir.Path());

    EXPECT_EQ(files.caCertificate, dir.Path() / "ca.pem");
    EXPECT_EQ(Mode(files.caKey), 0600u);
    EXPECT_EQ(Mode(files.serverKey), 0600u);

    X509* ca = ReadCertificate(files.caCertificate);
    X509* server = ReadCertificate(files.serverChain);
    // Stops the test here on a null certificate, before OpenSSL is handed one.
    ASSERT_TRUE(ca && server);
    // The server certificate chains to the CA and names 127.0.0.1 and localhost (what clients verify).
    X509_STORE* store = X509_STORE_new();
    // The store takes its own reference, so ca still has to be freed below.
    X509_STORE_add_cert(store, ca);
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    // No intermediates are passed (nullptr), so the CA in the store must have issued the server
    // certificate directly.
    X509_STORE_CTX_init(context, store, server, nullptr);
    X509_STORE_CTX_set_purpose(context, X509_PURPOSE_SSL_SERVER);
    EXPECT_EQ(X509_verify_cert(context), 1)
        << X509_verify_cert_error_string(X509_STORE_CTX_get_error(context));
    EXPECT_EQ(X509_check_ip_asc(server, "127.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_host(server, "localhost", 0, 0, nullptr), 1);
    // Compared with 1 because a mismatch gives 0 and an internal error a negative value.
    EXPECT_NE(X509_check_host(server, "example.org", 0, 0, nullptr), 1);
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);
    X509_free(server);
    X509_free(ca);
}

TEST(LocalCertificates, ALaterStartKeepsTheCaAndReissuesAMissingServerCertificate) {
    TempFolder dir;
    const auto files = EnsureLocalCertificates(dir.Path());
    const auto ca = ReadText(files.caCertificate);
    const auto server = ReadText(files.serverChain);

    EnsureLocalCertificates(dir.Path());
    EXPECT_EQ(ReadText(files.caCertificate), ca);
    EXPECT_EQ(ReadText(files.serverChain), server) << "a valid certificate is kept";

    // Only the key goes; the certificate file stays, yet it must be replaced because it is useless
    // without its key.
    std::filesystem::remove(files.serverKey);
    EnsureLocalCertificates(dir.Path());
    EXPECT_EQ(ReadText(files.caCertificate), ca) << "clients keep trusting the same CA";
    EXPECT_NE(ReadText(files.serverChain), server);
}

TEST(SecretStore, ASecretIsMadeOnceAndKeptPrivate) {
    TempFolder dir;
    const auto file = dir.Path() / "debug-secret";
    const auto secret = LoadOrCreateSecret(file, 32);

    EXPECT_EQ(secret.size(), 32u);
    EXPECT_TRUE(std::all_of(secret.begin(), secret.end(), [](unsigned char c) { return std::isalnum(c); }));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(LoadOrCreateSecret(file, 32), secret);
    // A second path must give a different value, which a fixed or shared secret would not.
    EXPECT_NE(LoadOrCreateSecret(dir.Path() / "other", 32), secret);

    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(LoadOrCreateSecret(file, 32), secret);
    EXPECT_EQ(Mode(file), 0600u) << "a secret readable by others is narrowed";
}

TEST(SecretStore, ATooShortSecretFileIsAnError) {
    TempFolder dir;
    // Even counting the newline this is 4 characters against the 64 asked for; the load must throw
    // rather than replace or accept the file.
    WriteFileAtomically(dir.Path() / "jwt-secret", "abc\n", 0600);
    EXPECT_THROW(LoadOrCreateSecret(dir.Path() / "jwt-secret", 64), std::runtime_error);
}

} // namespace
} // namespace cardroom::server::security
