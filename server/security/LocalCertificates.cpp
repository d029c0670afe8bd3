#include "server/security/LocalCertificates.h"

#include "engine/log/Log.h"
#include "server/security/SecretStore.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace cardroom::server::security {

namespace {

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(X509_NAME* p) const { X509_NAME_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

constexpr long kCaDays = 3650;
constexpr long kServerDays = 397;
constexpr long kRenewBeforeSeconds = 30L * 24 * 3600;

[[noreturn]] void Fail(const std::string& what) {
    const unsigned long code = ERR_get_error();
    std::string detail;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        detail = std::string(": ") + buffer;
    }
    ERR_clear_error();
    throw std::runtime_error(what + detail);
}

Key GenerateKey() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) {
        Fail("Cannot generate an EC key");
    }
    return key;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (extension == nullptr) {
        Fail("Cannot make a certificate extension");
    }
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

void SetRandomSerial(X509* certificate) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        Fail("The random generator failed");
    }
    bytes[0] &= 0x7F; // a positive serial number
    BIGNUM* serial = BN_bin2bn(bytes, sizeof bytes, nullptr);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(certificate));
    BN_free(serial);
}

Certificate MakeCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                            long days, bool isCa) {
    Certificate certificate(X509_new());
    if (!certificate) {
        Fail("Cannot make a certificate");
    }
    X509_set_version(certificate.get(), 2);
    SetRandomSerial(certificate.get());
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 3600);
    X509_set_pubkey(certificate.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Cardroom local server"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    if (X509_sign(certificate.get(), issuerKey, EVP_sha256()) == 0) {
        Fail("Cannot sign a certificate");
    }
    return certificate;
}

std::string ToPem(X509* certificate) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1) {
        Fail("Cannot encode a certificate");
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string ToPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        Fail("Cannot encode a key");
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

Certificate ReadCertificate(const std::filesystem::path& file) {
    Bio bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) {
        ERR_clear_error();
        return nullptr;
    }
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return certificate;
}

Key ReadKey(const std::filesystem::path& file) {
    Bio bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) {
        ERR_clear_error();
        return nullptr;
    }
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    return key;
}

bool ExpiresSoon(X509* certificate) {
    time_t limit = time(nullptr) + kRenewBeforeSeconds;
    return X509_cmp_time(X509_get0_notAfter(certificate), &limit) <= 0;
}

// The server certificate is usable when it is signed by the CA, fits its key, and does not expire soon.
bool ServerCertificateIsUsable(const CertificateFiles& files, X509* ca, EVP_PKEY* caKey) {
    Certificate server = ReadCertificate(files.serverChain);
    Key serverKey = ReadKey(files.serverKey);
    if (!server || !serverKey) {
        return false;
    }
    const bool signedByCa = X509_verify(server.get(), caKey) == 1 &&
                            X509_NAME_cmp(X509_get_issuer_name(server.get()), X509_get_subject_name(ca)) == 0;
    const bool keyFits = X509_check_private_key(server.get(), serverKey.get()) == 1;
    ERR_clear_error();
    return signedByCa && keyFits && !ExpiresSoon(server.get());
}

} // namespace

CertificateFiles EnsureLocalCertificates(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    CertificateFiles files{directory / "ca.pem", directory / "ca-key.pem", directory / "server-cert.pem",
                           directory / "server-key.pem"};

    Certificate ca = ReadCertificate(files.caCertificate);
    Key caKey = ReadKey(files.caKey);
    const bool caUsable =
        ca && caKey && X509_check_private_key(ca.get(), caKey.get()) == 1 && !ExpiresSoon(ca.get());
    ERR_clear_error();
    if (!caUsable) {
        caKey = GenerateKey();
        ca = MakeCertificate(caKey.get(), "Cardroom local CA", nullptr, caKey.get(), kCaDays, true);
        WriteFileAtomically(files.caKey, ToPem(caKey.get()), 0600);
        WriteFileAtomically(files.caCertificate, ToPem(ca.get()), 0644);
        engine::Log::Info("Created the local certificate authority " + files.caCertificate.string());
    }

    if (caUsable && ServerCertificateIsUsable(files, ca.get(), caKey.get())) {
        return files;
    }
    Key serverKey = GenerateKey();
    Certificate server =
        MakeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), kServerDays, false);
    WriteFileAtomically(files.serverKey, ToPem(serverKey.get()), 0600);
    WriteFileAtomically(files.serverChain, ToPem(server.get()) + ToPem(ca.get()), 0644);
    engine::Log::Info("Issued the server certificate " + files.serverChain.string());
    return files;
}

} // namespace cardroom::server::security
