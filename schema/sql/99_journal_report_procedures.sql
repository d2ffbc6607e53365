-- The procedures of the sales and cash journals: money recorded in the
-- user-defined date and number fields of occupants and graves. A field pair
-- n (UDDn, the date; UDNn, the amount as text) is one journal line; the line
-- is described by the label users gave the number field (SYSFIELD).

SET TERM ^ ;

-- The amount a user-defined number field holds; 0 for empty or unreadable
-- text, so one mistyped amount cannot stop a journal.
create procedure QV_RPT_UDF_AMOUNT (AMOUNT_TEXT varchar(20))
returns (AMOUNT numeric(18,4))
as
begin
  AMOUNT = 0;
  if (trim(coalesce(AMOUNT_TEXT, '')) <> '') then
  begin
    AMOUNT = cast(trim(AMOUNT_TEXT) as numeric(18,4));
    when any do AMOUNT = 0;
  end
  suspend;
end^

-- The journal's date bound from its text ('' for no bound); Firebird reads
-- the short date forms and yyyy-mm-dd.
create procedure QV_RPT_JOURNAL_BOUND (BOUND_TEXT varchar(30))
returns (BOUND date)
as
begin
  BOUND = null;
  if (trim(coalesce(BOUND_TEXT, '')) <> '') then
    BOUND = cast(trim(BOUND_TEXT) as date);
  suspend;
end^

-- The sales journal. CEMOCCSQL and CEMPLOTSQL are the conditions on the
-- occupants' and graves' date fields the journal wrote (through the SQL
-- literal writers); an empty one selects every row of its table. A line is
-- made for each field pair whose date is set (not the blank date 0100-01-01)
-- and inside BEGINDATE..ENDDATE (either may be '' for no bound). Occupants
-- have eight pairs, graves four. With DOEVENUDFS 'y' an occupant's even pair
-- holds the payment of the odd pair before it: its lines are payments
-- (ISPAYMENT 'Y', described by PAYMENTFLDDESC); otherwise every pair is a
-- sale (ISPAYMENT 'N'). Payment lines always come back, as the payment totals
-- need them; the journal hides them itself unless SHOWPAYMENTS is 'y'.
create procedure QV_RPT_SALESJOURNAL_EXEC (CEMOCCSQL varchar(8000), CEMPLOTSQL varchar(8000),
                                          BEGINDATE varchar(30), ENDDATE varchar(30),
                                          DOEVENUDFS varchar(1), PAYMENTFLDDESC varchar(60),
                                          SHOWPAYMENTS varchar(1))
returns (CEMCODE varchar(10), DEEDNBR varchar(16), KEYNUMBER integer, DESCRIPTION varchar(60),
         UDFDATE date, CERTIFICATENBRPACKED varchar(16), CERTIFICATENBR varchar(16),
         AMOUNT numeric(18,4), ISPAYMENT varchar(1), SORTNAME varchar(200))
as
declare variable D_BEGIN date;
declare variable D_END date;
declare variable N integer;
declare variable PAIRS integer;
declare variable EVEN_PAYS varchar(1);
declare variable K_CODE varchar(10);
declare variable K_ID integer;
declare variable K_LEVEL integer;
declare variable K_L1 varchar(12);
declare variable K_L2 varchar(13);
declare variable K_L3 varchar(13);
declare variable K_L4 varchar(13);
declare variable K_L5 varchar(13);
declare variable D1 date; declare variable D2 date; declare variable D3 date; declare variable D4 date;
declare variable D5 date; declare variable D6 date; declare variable D7 date; declare variable D8 date;
declare variable A1 varchar(20); declare variable A2 varchar(20); declare variable A3 varchar(20);
declare variable A4 varchar(20); declare variable A5 varchar(20); declare variable A6 varchar(20);
declare variable A7 varchar(20); declare variable A8 varchar(20);
declare variable AMOUNT_TEXT varchar(20);
declare variable SOURCE_TABLE varchar(20);
begin
  select BOUND from QV_RPT_JOURNAL_BOUND(:BEGINDATE) into :D_BEGIN;
  select BOUND from QV_RPT_JOURNAL_BOUND(:ENDDATE) into :D_END;
  EVEN_PAYS = upper(coalesce(DOEVENUDFS, 'N'));

  -- Occupants.
  SOURCE_TABLE = 'CEMOCC';
  PAIRS = 8;
  for execute statement 'select OCCCEMCODE, OCCIDNBR, OCCLEVEL from CEMOCC' ||
                        iif(trim(coalesce(CEMOCCSQL, '')) = '', '', ' where ' || CEMOCCSQL)
      into :K_CODE, :K_ID, :K_LEVEL
  do
  begin
    select o.OCCUPANT_ID, o.UDD1, o.UDD2, o.UDD3, o.UDD4, o.UDD5, o.UDD6, o.UDD7, o.UDD8,
           o.UDN1, o.UDN2, o.UDN3, o.UDN4, o.UDN5, o.UDN6, o.UDN7, o.UDN8,
           trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME)),
           p.DEEDNBR, d.CERTIFICATENBR
      from CEMOCC o
      left join CEMPLOT p on p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR
      left join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
     where o.OCCCEMCODE = :K_CODE and o.OCCIDNBR = :K_ID and o.OCCLEVEL = :K_LEVEL
      rows 1
      into :KEYNUMBER, :D1, :D2, :D3, :D4, :D5, :D6, :D7, :D8, :A1, :A2, :A3, :A4, :A5, :A6, :A7,
           :A8, :SORTNAME, :DEEDNBR, :CERTIFICATENBRPACKED;
    CEMCODE = K_CODE;
    CERTIFICATENBR = trim(leading '0' from coalesce(CERTIFICATENBRPACKED, ''));
    N = 1;
    while (N <= PAIRS) do
    begin
      UDFDATE = decode(N, 1, D1, 2, D2, 3, D3, 4, D4, 5, D5, 6, D6, 7, D7, 8, D8);
      AMOUNT_TEXT = decode(N, 1, A1, 2, A2, 3, A3, 4, A4, 5, A5, 6, A6, 7, A7, 8, A8);
      if (UDFDATE is not null and UDFDATE <> date '0100-01-01'
          and (D_BEGIN is null or UDFDATE >= D_BEGIN) and (D_END is null or UDFDATE <= D_END)) then
      begin
        select AMOUNT from QV_RPT_UDF_AMOUNT(:AMOUNT_TEXT) into :AMOUNT;
        if (EVEN_PAYS = 'Y' and mod(N, 2) = 0) then
        begin
          ISPAYMENT = 'Y';
          DESCRIPTION = PAYMENTFLDDESC;
        end
        else
        begin
          ISPAYMENT = 'N';
          DESCRIPTION = null;
          select FIELDALIAS from SYSFIELD where TABLENAME = :SOURCE_TABLE and FIELDNAME = 'UDN' || :N
            into :DESCRIPTION;
          DESCRIPTION = coalesce(DESCRIPTION, 'UDN' || N);
        end
        suspend;
      end
      N = N + 1;
    end
  end

  -- Graves: every pair is a sale.
  SOURCE_TABLE = 'CEMPLOT';
  PAIRS = 4;
  D5 = null; D6 = null; D7 = null; D8 = null;
  for execute statement 'select LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from CEMPLOT' ||
                        iif(trim(coalesce(CEMPLOTSQL, '')) = '', '', ' where ' || CEMPLOTSQL)
      into :K_L1, :K_L2, :K_L3, :K_L4, :K_L5
  do
  begin
    select p.CODE, p.PLOT_ID, p.UDD1, p.UDD2, p.UDD3, p.UDD4, p.UDN1, p.UDN2, p.UDN3, p.UDN4,
           p.OWNERNAMES_DN, p.DEEDNBR, d.CERTIFICATENBR
      from CEMPLOT p
      left join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
     where p.LEVEL1 = :K_L1 and p.LEVEL2 = :K_L2 and p.LEVEL3 = :K_L3 and p.LEVEL4 = :K_L4
       and p.LEVEL5 = :K_L5
      into :CEMCODE, :KEYNUMBER, :D1, :D2, :D3, :D4, :A1, :A2, :A3, :A4, :SORTNAME, :DEEDNBR,
           :CERTIFICATENBRPACKED;
    CERTIFICATENBR = trim(leading '0' from coalesce(CERTIFICATENBRPACKED, ''));
    N = 1;
    while (N <= PAIRS) do
    begin
      UDFDATE = decode(N, 1, D1, 2, D2, 3, D3, 4, D4);
      AMOUNT_TEXT = decode(N, 1, A1, 2, A2, 3, A3, 4, A4);
      if (UDFDATE is not null and UDFDATE <> date '0100-01-01'
          and (D_BEGIN is null or UDFDATE >= D_BEGIN) and (D_END is null or UDFDATE <= D_END)) then
      begin
        select AMOUNT from QV_RPT_UDF_AMOUNT(:AMOUNT_TEXT) into :AMOUNT;
        ISPAYMENT = 'N';
        DESCRIPTION = null;
        select FIELDALIAS from SYSFIELD where TABLENAME = :SOURCE_TABLE and FIELDNAME = 'UDN' || :N
          into :DESCRIPTION;
        DESCRIPTION = coalesce(DESCRIPTION, 'UDN' || N);
        suspend;
      end
      N = N + 1;
    end
  end
end^

-- The cash journal: money received, recorded in the occupants' eight field
-- pairs, selected by CEMOCCSQL (empty: every occupant) and kept when the
-- date is set and inside BEGINDATE..ENDDATE. The pair's text field (UDAn)
-- holds the account the money went to; the check number is the deed's.
create procedure QV_RPT_CASHJOURNAL_EXEC (CEMOCCSQL varchar(8000), BEGINDATE varchar(30),
                                         ENDDATE varchar(30))
returns (CEMCODE varchar(10), DEEDNBR varchar(16), KEYNUMBER integer, DESCRIPTION varchar(75),
         RECEIVEDDATE date, CERTIFICATENBRPACKED varchar(16), CERTIFICATENBR varchar(16),
         AMOUNT numeric(18,4), ACCOUNTNBR varchar(16), CHECKNUMBER varchar(36),
         LOCATION varchar(100), SORTNAME varchar(200))
as
declare variable D_BEGIN date;
declare variable D_END date;
declare variable N integer;
declare variable K_CODE varchar(10);
declare variable K_ID integer;
declare variable K_LEVEL integer;
declare variable D1 date; declare variable D2 date; declare variable D3 date; declare variable D4 date;
declare variable D5 date; declare variable D6 date; declare variable D7 date; declare variable D8 date;
declare variable A1 varchar(20); declare variable A2 varchar(20); declare variable A3 varchar(20);
declare variable A4 varchar(20); declare variable A5 varchar(20); declare variable A6 varchar(20);
declare variable A7 varchar(20); declare variable A8 varchar(20);
declare variable T1 varchar(60); declare variable T2 varchar(60); declare variable T3 varchar(60);
declare variable T4 varchar(60); declare variable T5 varchar(60); declare variable T6 varchar(60);
declare variable T7 varchar(60); declare variable T8 varchar(60);
declare variable AMOUNT_TEXT varchar(20);
declare variable CHECK_NBR integer;
begin
  select BOUND from QV_RPT_JOURNAL_BOUND(:BEGINDATE) into :D_BEGIN;
  select BOUND from QV_RPT_JOURNAL_BOUND(:ENDDATE) into :D_END;
  for execute statement 'select OCCCEMCODE, OCCIDNBR, OCCLEVEL from CEMOCC' ||
                        iif(trim(coalesce(CEMOCCSQL, '')) = '', '', ' where ' || CEMOCCSQL)
      into :K_CODE, :K_ID, :K_LEVEL
  do
  begin
    select o.OCCUPANT_ID, o.UDD1, o.UDD2, o.UDD3, o.UDD4, o.UDD5, o.UDD6, o.UDD7, o.UDD8,
           o.UDN1, o.UDN2, o.UDN3, o.UDN4, o.UDN5, o.UDN6, o.UDN7, o.UDN8,
           o.UDA1, o.UDA2, o.UDA3, o.UDA4, o.UDA5, o.UDA6, o.UDA7, o.UDA8,
           trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME)),
           p.DEEDNBR, d.CERTIFICATENBR, d.CHECKNBR,
           left(trim(coalesce(p.LEVEL1, o.CEMOCCLEVEL1_DN, '')) ||
                '-' || trim(leading '0' from coalesce(p.LEVEL2, o.CEMOCCLEVEL2_DN, '')) ||
                '-' || trim(leading '0' from coalesce(p.LEVEL3, o.CEMOCCLEVEL3_DN, '')) ||
                '-' || trim(leading '0' from coalesce(p.LEVEL4, o.CEMOCCLEVEL4_DN, '')) ||
                iif(trim(leading '0' from coalesce(p.LEVEL5, o.CEMOCCLEVEL5_DN, '')) = '', '',
                    '-' || trim(leading '0' from coalesce(p.LEVEL5, o.CEMOCCLEVEL5_DN, ''))), 100)
      from CEMOCC o
      left join CEMPLOT p on p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR
      left join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
     where o.OCCCEMCODE = :K_CODE and o.OCCIDNBR = :K_ID and o.OCCLEVEL = :K_LEVEL
      rows 1
      into :KEYNUMBER, :D1, :D2, :D3, :D4, :D5, :D6, :D7, :D8, :A1, :A2, :A3, :A4, :A5, :A6, :A7,
           :A8, :T1, :T2, :T3, :T4, :T5, :T6, :T7, :T8, :SORTNAME, :DEEDNBR, :CERTIFICATENBRPACKED,
           :CHECK_NBR, :LOCATION;
    CEMCODE = K_CODE;
    CERTIFICATENBR = trim(leading '0' from coalesce(CERTIFICATENBRPACKED, ''));
    CHECKNUMBER = iif(coalesce(CHECK_NBR, 0) <= 0, '', cast(CHECK_NBR as varchar(36)));
    N = 1;
    while (N <= 8) do
    begin
      RECEIVEDDATE = decode(N, 1, D1, 2, D2, 3, D3, 4, D4, 5, D5, 6, D6, 7, D7, 8, D8);
      AMOUNT_TEXT = decode(N, 1, A1, 2, A2, 3, A3, 4, A4, 5, A5, 6, A6, 7, A7, 8, A8);
      if (RECEIVEDDATE is not null and RECEIVEDDATE <> date '0100-01-01'
          and (D_BEGIN is null or RECEIVEDDATE >= D_BEGIN)
          and (D_END is null or RECEIVEDDATE <= D_END)) then
      begin
        select AMOUNT from QV_RPT_UDF_AMOUNT(:AMOUNT_TEXT) into :AMOUNT;
        ACCOUNTNBR = left(trim(coalesce(decode(N, 1, T1, 2, T2, 3, T3, 4, T4, 5, T5, 6, T6, 7, T7, 8, T8), '')), 16);
        DESCRIPTION = null;
        select FIELDALIAS from SYSFIELD where TABLENAME = 'CEMOCC' and FIELDNAME = 'UDN' || :N
          into :DESCRIPTION;
        DESCRIPTION = coalesce(DESCRIPTION, 'UDN' || N);
        suspend;
      end
      N = N + 1;
    end
  end
end^

SET TERM ; ^

commit;
