#!/usr/bin/env bash
# Sourced by test.sh. Starts real PostgreSQL 15 and MariaDB servers on
# 127.0.0.1, each in a temporary folder, when the build holds tests labelled
# pg or mariadb, and exports where they listen:
#   VITRALO_PG_HOST/PORT/USER/PASSWORD/DATABASE
#   VITRALO_MYSQL_HOST/PORT/USER/PASSWORD/DATABASE
# Both are stopped by process id on exit. Usable alone too:
#   source scripts/test-servers.sh; vitralo_start_test_servers --force

VITRALO_SERVER_PASSWORD=vitralo
VITRALO_SERVER_DATABASE=vitralo_test
_vitralo_pg_dir=""
_vitralo_my_dir=""
_vitralo_my_pid=""

_vitralo_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

_vitralo_has_tests() {  # build folder (or --force), label
  [ "$1" = "--force" ] && return 0
  local count
  count=$(cd "$1" && ctest -N -L "^$2\$" 2>/dev/null | sed -n 's/^Total Tests: //p')
  [ -n "$count" ] && [ "$count" -gt 0 ]
}

_vitralo_start_pg() {
  local bin=/usr/lib/postgresql/15/bin
  [ -x "$bin/postgres" ] || { echo "PostgreSQL 15 is not installed" >&2; return 1; }
  _vitralo_pg_dir=$(mktemp -d /tmp/vitralo-pg.XXXXXX)
  chmod 755 "$_vitralo_pg_dir"
  local port; port=$(_vitralo_free_port)
  printf '%s\n' "$VITRALO_SERVER_PASSWORD" > "$_vitralo_pg_dir/pw"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres "$_vitralo_pg_dir"
    run=(runuser -u postgres --)
  fi
  "${run[@]}" "$bin/initdb" -D "$_vitralo_pg_dir/data" -U postgres --pwfile="$_vitralo_pg_dir/pw" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$_vitralo_pg_dir/initdb.log" 2>&1 \
    || { cat "$_vitralo_pg_dir/initdb.log" >&2; return 1; }
  "${run[@]}" "$bin/pg_ctl" -D "$_vitralo_pg_dir/data" -l "$_vitralo_pg_dir/server.log" -w \
    -o "-p $port -k $_vitralo_pg_dir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null \
    || { cat "$_vitralo_pg_dir/server.log" >&2; return 1; }
  "${run[@]}" "$bin/psql" -q -h "$_vitralo_pg_dir" -p "$port" -U postgres \
    -c "CREATE DATABASE $VITRALO_SERVER_DATABASE" >/dev/null || return 1
  export VITRALO_PG_HOST=127.0.0.1 VITRALO_PG_PORT=$port VITRALO_PG_USER=postgres \
         VITRALO_PG_PASSWORD=$VITRALO_SERVER_PASSWORD VITRALO_PG_DATABASE=$VITRALO_SERVER_DATABASE
  echo "PostgreSQL listening on 127.0.0.1:$port"
}

# A test server needs little: a small redo log and buffer pool keep its
# folder near 30 MB instead of 130 MB on a machine short of disk.
_vitralo_mariadb_sizes=(--innodb-log-file-size=8M --innodb-buffer-pool-size=32M)

_vitralo_start_mariadb() {
  command -v mariadbd >/dev/null || { echo "MariaDB is not installed" >&2; return 1; }
  _vitralo_my_dir=$(mktemp -d /tmp/vitralo-my.XXXXXX)
  # Temporary tables in a folder of its own, not the machine's /tmp, which
  # other servers and programs share.
  mkdir "$_vitralo_my_dir/tmp"
  local port; port=$(_vitralo_free_port)
  local user; user=$(id -un)
  mariadb-install-db --no-defaults --user="$user" --datadir="$_vitralo_my_dir/d" --tmpdir="$_vitralo_my_dir/tmp" \
    --auth-root-authentication-method=normal --skip-test-db "${_vitralo_mariadb_sizes[@]}" >"$_vitralo_my_dir/install.log" 2>&1 \
    || { cat "$_vitralo_my_dir/install.log" >&2; return 1; }
  mariadbd --no-defaults --user="$user" --datadir="$_vitralo_my_dir/d" --tmpdir="$_vitralo_my_dir/tmp" --socket="$_vitralo_my_dir/s" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$_vitralo_my_dir/pid" --skip-log-bin \
    --innodb-flush-log-at-trx-commit=0 "${_vitralo_mariadb_sizes[@]}" >"$_vitralo_my_dir/server.log" 2>&1 &
  _vitralo_my_pid=$!
  # Ready when it answers; a loaded machine may take a while, a server that
  # ended never will.
  local deadline=$((SECONDS + 120))
  until mariadb-admin --no-defaults --socket="$_vitralo_my_dir/s" -uroot ping >/dev/null 2>&1; do
    if ! kill -0 "$_vitralo_my_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "MariaDB did not answer" >&2; cat "$_vitralo_my_dir/server.log" >&2; return 1
    fi
    sleep 0.2
  done
  mariadb --no-defaults --socket="$_vitralo_my_dir/s" -uroot <<SQL || { cat "$_vitralo_my_dir/server.log" >&2; return 1; }
CREATE USER 'vitralo'@'127.0.0.1' IDENTIFIED BY '$VITRALO_SERVER_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'vitralo'@'127.0.0.1' WITH GRANT OPTION;
CREATE DATABASE $VITRALO_SERVER_DATABASE CHARACTER SET utf8mb4;
SQL
  export VITRALO_MYSQL_HOST=127.0.0.1 VITRALO_MYSQL_PORT=$port VITRALO_MYSQL_USER=vitralo \
         VITRALO_MYSQL_PASSWORD=$VITRALO_SERVER_PASSWORD VITRALO_MYSQL_DATABASE=$VITRALO_SERVER_DATABASE
  echo "MariaDB listening on 127.0.0.1:$port"
}

vitralo_start_test_servers() {  # build folder, or --force
  if _vitralo_has_tests "$1" pg; then _vitralo_start_pg || return 1; fi
  if _vitralo_has_tests "$1" mariadb; then _vitralo_start_mariadb || return 1; fi
  return 0
}

vitralo_stop_test_servers() {
  if [ -n "$_vitralo_pg_dir" ] && [ -f "$_vitralo_pg_dir/data/postmaster.pid" ]; then
    kill "$(head -n 1 "$_vitralo_pg_dir/data/postmaster.pid")" 2>/dev/null
  fi
  if [ -n "$_vitralo_my_pid" ]; then
    kill "$_vitralo_my_pid" 2>/dev/null
    wait "$_vitralo_my_pid" 2>/dev/null
  fi
  sleep 0.5
  [ -n "$_vitralo_pg_dir" ] && rm -rf "$_vitralo_pg_dir"
  [ -n "$_vitralo_my_dir" ] && rm -rf "$_vitralo_my_dir"
  _vitralo_pg_dir="" _vitralo_my_dir="" _vitralo_my_pid=""
}
