#!/usr/bin/env bash
# Runs the results database's tests, and orvex archive and history, against a PostgreSQL server of
# their own: a throw-away cluster in a temporary folder on a free local port, stopped at the end.
# Skipped, with a line that says so, only when the PostgreSQL packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
if ! scripts/install-packages.sh postgresql libqt6sql6-psql; then
  echo "test-postgresql: SKIPPED: the Debian packages postgresql and libqt6sql6-psql cannot be installed"
  exit 0
fi
pg=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
work=$(mktemp -d)
chmod 755 "$work"
# The server refuses to run as root; it runs as the packages' own user then.
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(runuser -u postgres --)
  mkdir "$work/data" && chown postgres "$work/data"
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# What libpq would take from the caller's environment instead of the URLs below.
unset PGHOST PGPORT PGSSLMODE PGSSLROOTCERT PGSERVICE PGSERVICEFILE PGPASSFILE
stop() {
  "${as[@]}" "$pg/pg_ctl" -D "$work/data" stop -m fast >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
"${as[@]}" "$pg/initdb" -D "$work/data" -U orvex --auth=trust >"$work/initdb.log"
# TLS as a department runs it: an authority of the test's own, a server certificate it signed for
# the names the test connects by, and a second authority that signed nothing here. An address of
# this machine other than loopback, when it has one, stands for a server on another machine.
remote=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -m1 -E '^[0-9]+(\.[0-9]+){3}$' || true)
tls=$work/tls
mkdir "$tls"
key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
for authority in ca other; do
  openssl req -x509 "${key[@]}" -days 2 -subj "/CN=Orvex test $authority" -keyout "$tls/$authority.key" \
    -out "$tls/$authority.crt" 2>/dev/null
done
openssl req -new "${key[@]}" -subj /CN=localhost -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=DNS:localhost,IP:127.0.0.1%s\n' "${remote:+,IP:$remote}" >"$tls/san.txt"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial -days 2 \
  -extfile "$tls/san.txt" -out "$tls/server.crt" 2>/dev/null
chmod 600 "$tls/server.key"
[ ${#as[@]} -eq 0 ] || chown postgres "$tls/server.key"
# The role keeper has a password and is asked for it (scram) on host connections, as is every role
# from the other address; the rest stays trusted as initdb set it.
{
  printf 'host all keeper 127.0.0.1/32 scram-sha-256\nhost all keeper ::1/128 scram-sha-256\n'
  [ -z "$remote" ] || printf 'host all all %s/32 scram-sha-256\n' "$remote"
  cat "$work/data/pg_hba.conf"
} >"$work/hba.txt"
cat "$work/hba.txt" >"$work/data/pg_hba.conf"
options="-p $port -k $work/data -c listen_addresses=127.0.0.1${remote:+,$remote} -c ssl=on"
options+=" -c ssl_cert_file=$tls/server.crt -c ssl_key_file=$tls/server.key"
"${as[@]}" "$pg/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w -o "$options" start >/dev/null
"${as[@]}" "$pg/createdb" -h 127.0.0.1 -p "$port" -U orvex results
url="postgresql://orvex@127.0.0.1:$port/results"
echo "test-postgresql: a server on port $port"
export QT_QPA_PLATFORM=offscreen ORVEX_REGISTRY=$work/Registry.ini XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
ORVEX_TEST_POSTGRESQL=$url "$build/bin/host_tests" --gtest_filter='Backends/ResultsDatabaseTest.*/1' --gtest_brief=1
# The command line against a database of its own on the same server (the tests above altered rows
# of theirs on purpose): a visit stored once, and read back.
"${as[@]}" "$pg/createdb" -h 127.0.0.1 -p "$port" -U orvex visits
url="postgresql://orvex@127.0.0.1:$port/visits"
"$build/bin/orvex" new "$work/visit.xml" 200 --asset-id PG-1 --technician Kim >/dev/null
printf 'start\nnext\n' >"$work/relief.txt"
"$build/bin/orvex" run "$work/visit.xml" --simulate --time-scale 0.05 --auto "$work/relief.txt" --database "$url"
"$build/bin/orvex" archive "$work/visit.xml" --database "$url" | grep -q "before; nothing changed"
"$build/bin/orvex" history PG-1 --database "$url" --json | grep -q '"verdict": "PASSED"'
sql() { "${as[@]}" "$pg/psql" -h 127.0.0.1 -p "$port" -U orvex -d visits -v ON_ERROR_STOP=1 -qAtc "$1"; }
# The two roles the README gives a department: technicians add visits, a reader only reads; the
# schema's owner (orvex here) is the administrator.
sql "CREATE ROLE technician LOGIN; GRANT USAGE ON SCHEMA public TO technician;
     GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO technician;
     GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO technician;
     CREATE ROLE reader LOGIN; GRANT USAGE ON SCHEMA public TO reader;
     GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"
technician="postgresql://technician@127.0.0.1:$port/visits"
reader="postgresql://reader@127.0.0.1:$port/visits"
# An asset edit archived again by a technician: one visit, two revisions.
"$build/bin/orvex" asset "$work/visit.xml" --asset-location "Ward 3"
"$build/bin/orvex" archive "$work/visit.xml" --database "$technician" | grep -q "new revision"
[ "$("$build/bin/orvex" history PG-1 --database "$reader" --json | grep -c '"verdict"')" = 1 ]
"$build/bin/orvex" history PG-1 --database "$reader" --revisions | grep -q "revision 2.*Ward 3"
"$build/bin/orvex" verify --database "$reader" | grep -q "is whole"
# A technician sets the asset's interval; the reader's lists: due within a month, and no drift of
# a single visit.
"$build/bin/orvex" asset PG-1 --interval 1 --database "$technician" >/dev/null
"$build/bin/orvex" due --within 40 --database "$reader" | grep -q "^PG-1	.*	whole	"
"$build/bin/orvex" drift --database "$reader" >/dev/null
"$build/bin/orvex" fleet --html "$work/fleet.html" --database "$reader" >/dev/null
grep -q "PG-1" "$work/fleet.html"
# Stored rows are never changed, not even by the schema's owner.
if sql "UPDATE measurements SET value = 1" 2>"$work/refused.txt"; then
  echo "test-postgresql: an UPDATE of a stored reading was taken"; exit 1
fi
grep -q "never changed or deleted" "$work/refused.txt"
# A held lock ends an archive within its time-out, with the reason, and the run's file stands.
"${as[@]}" "$pg/psql" -h 127.0.0.1 -p "$port" -U orvex -d visits -qc \
  "BEGIN; LOCK TABLE visits IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(60); COMMIT" >/dev/null 2>&1 &
holder=$!
sleep 1
"$build/bin/orvex" asset "$work/visit.xml" --technician "Lee"
started=$(date +%s)
if "$build/bin/orvex" archive "$work/visit.xml" --database "$url" 2>"$work/locked.txt"; then
  echo "test-postgresql: an archive went past a held lock"; exit 1
fi
waited=$(($(date +%s) - started))
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
sql "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(60)%' AND pid <> pg_backend_pid()" >/dev/null
grep -q "lock timeout" "$work/locked.txt" && [ "$waited" -lt 45 ]
# What an administrator who drops the guard does is still seen: a revision moved, one changed,
# one deleted each break the chain of seals.
"$build/bin/orvex" archive "$work/visit.xml" --database "$technician" | grep -q "new revision"
"$build/bin/orvex" verify --database "$reader" | grep -q "is whole: 3 revisions"
for tamper in "UPDATE revisions SET id = id + 100 WHERE id = (SELECT MIN(id) FROM revisions)" \
              "UPDATE revisions SET content_sha256 = md5(content_sha256) || md5(seal) WHERE revision = 2" \
              "DELETE FROM revisions WHERE revision = 2"; do
  sql "ALTER TABLE revisions DISABLE TRIGGER revisions_kept; BEGIN; $tamper; COMMIT"
  if "$build/bin/orvex" verify --database "$reader" >"$work/verify.txt"; then
    echo "test-postgresql: verify found no break after: $tamper"; exit 1
  fi
  grep -q "^break: " "$work/verify.txt"
  sql "ALTER TABLE revisions ENABLE TRIGGER revisions_kept"
done
# TLS, and a password that is never on a command line, on a database of their own: keeper has a
# technician's rights there.
"${as[@]}" "$pg/createdb" -h 127.0.0.1 -p "$port" -U orvex wards
"$build/bin/orvex" archive "$work/visit.xml" --database "postgresql://orvex@127.0.0.1:$port/wards" >/dev/null
password=$(openssl rand -hex 12)
"${as[@]}" "$pg/psql" -h 127.0.0.1 -p "$port" -U orvex -d wards -v ON_ERROR_STOP=1 -q <<<"
  CREATE ROLE keeper LOGIN PASSWORD '$password'; GRANT USAGE ON SCHEMA public TO keeper;
  GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO keeper;
  GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO keeper"
# Runs archive and history against the URL, each with the output in $work/out.N and $work/err.N.
both() {
  "$build/bin/orvex" archive "$work/visit.xml" --database "$1" >"$work/out.1" 2>"$work/err.1" &&
    "$build/bin/orvex" history PG-1 --json --database "$1" >"$work/out.2" 2>"$work/err.2" &&
    grep -q "nothing changed" "$work/out.1" && grep -q '"verdict": "PASSED"' "$work/out.2"
}
# Each of archive and history fails, and says this (an extended regular expression) on stderr.
refused() {
  for command in "archive $work/visit.xml" "history PG-1"; do
    read -ra words <<<"$command"
    if "$build/bin/orvex" "${words[@]}" --database "$1" >/dev/null 2>"$work/refused.txt"; then
      echo "test-postgresql: orvex $command took $1"; exit 1
    fi
    grep -qE "$2" "$work/refused.txt" || { cat "$work/refused.txt"; exit 1; }
  done
}
# (a) The server's certificate checked against the department's authority, by name and by address.
both "postgresql://orvex@localhost:$port/wards?sslmode=verify-full&sslrootcert=$tls/ca.crt"
both "postgresql://orvex@127.0.0.1:$port/wards?sslmode=verify-full&sslrootcert=$tls/ca.crt&application_name=orvex"
# (b) A certificate another authority signed is refused, and the message says what to set.
refused "postgresql://orvex@localhost:$port/wards?sslmode=verify-full&sslrootcert=$tls/other.crt" \
  "certificate verify failed.*sslrootcert"
# (c) The password from a pgpass file, or with a service file naming the rest: none in any argument.
printf '*:%s:wards:keeper:%s\n' "$port" "$password" >"$work/pgpass"
chmod 600 "$work/pgpass"
keeper="postgresql://keeper@127.0.0.1:$port/wards"
PGPASSFILE=$work/none refused "$keeper" "no password supplied"
PGPASSFILE=$work/pgpass both "$keeper"
printf '[wards]\nhost=127.0.0.1\nport=%s\ndbname=wards\nuser=keeper\nsslmode=verify-full\nsslrootcert=%s\n' \
  "$port" "$tls/ca.crt" >"$work/pg_service.conf"
PGPASSFILE=$work/pgpass PGSERVICEFILE=$work/pg_service.conf both "postgresql:///?service=wards"
grep -q "postgresql:///?service=wards" "$work/out.1"
# (d) A password in the URL works and is warned of once; it is in no output, nor a wrong one.
both "postgresql://keeper:$password@127.0.0.1:$port/wards"
[ "$(cat "$work/err.1" "$work/err.2" | grep -c "^orvex: warning: the password in --database")" = 2 ]
refused "postgresql://keeper:x$password@127.0.0.1:$port/wards" "password authentication failed"
if grep -F "$password" "$work"/out.* "$work"/err.* "$work/refused.txt"; then
  echo "test-postgresql: a password was shown"; exit 1
fi
# A server on another machine is reached with sslmode=verify-full unless the URL says otherwise; one
# without TLS is refused then, and the local machine keeps working without it.
if [ -n "$remote" ]; then
  elsewhere="postgresql://keeper@$remote:$port/wards"
  PGPASSFILE=$work/pgpass both "$elsewhere?sslrootcert=$tls/ca.crt"
  if [ ! -e "$(getent passwd "$(id -u)" | cut -d: -f6)/.postgresql/root.crt" ]; then
    PGPASSFILE=$work/pgpass refused "$elsewhere" "root\.crt.*sslrootcert=FILE"
  fi
  "${as[@]}" "$pg/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w -o "$options -c ssl=off" \
    restart >/dev/null
  PGPASSFILE=$work/pgpass refused "$elsewhere?sslrootcert=$tls/ca.crt" "does not support SSL.*sslmode=disable"
  PGPASSFILE=$work/pgpass both "$elsewhere?sslmode=disable"
  both "postgresql://orvex@127.0.0.1:$port/wards"
else
  echo "test-postgresql: no address but loopback here: the default of verify-full is not tried"
fi
echo "test-postgresql: passed"
